// The list description objects from JScript, through the type library.
var failures = 0;
function check(what, got, want) {
  if (got === want) {
    WScript.Echo("ok    " + what + " = " + got);
  } else {
    WScript.Echo("FAIL  " + what + ": got " + got + ", want " + want);
    failures++;
  }
}
function raises(f) {
  try { f(); } catch (e) { return true; }
  return false;
}

var p = new ActiveXObject("ZQControls.ZQColumnParams");
check("new type", p.GetType(), 0);
check("new width", p.GetWidth(), -1);
// A Chinese title survives the round trip through the ANSI code page.
p.SetParams("\u540D\u79F0", 0);
check("Chinese title", p.GetTitle(), "\u540D\u79F0");
p.SetBitmapTitle(5);
p.SetParams("Other", 2);
check("title after SetParams", p.GetTitle(), "Other");
check("type after SetParams", p.GetType(), 2);

var c = new ActiveXObject("ZQControls.ZQColumnParamsCollection");
for (var i = 0; i < 65; i++) {
  var item = new ActiveXObject("ZQControls.ZQColumnParams");
  item.SetWidth(i);
  c.AddObj(item);
}
check("count after 65 AddObj", c.Count, 65);
check("order kept", c.GetObjAt(64).GetWidth(), 64);
check("RemoveObj of an absent item raises",
      raises(function () { c.RemoveObj(new ActiveXObject("ZQControls.ZQColumnParams")); }), true);
check("count unchanged", c.Count, 65);

var d = new ActiveXObject("ZQControls.ZQMultiListDescription");
d.Set(c, 2);
check("Set(null, 3) raises", raises(function () { d.Set(null, 3); }), true);

if (failures > 0) {
  WScript.Echo(failures + " check(s) failed");
  WScript.Quit(1);
}
WScript.Echo("all checks passed");
