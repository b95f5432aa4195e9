' The list description objects through the registry, their class factories and
' the type library, as a host form's script would use them. Exits 1 on a mismatch.
Option Explicit
Dim failures : failures = 0

Sub Check(what, got, want)
  If got = want Then
    WScript.Echo "ok    " & what & " = " & got
  Else
    WScript.Echo "FAIL  " & what & ": got " & got & ", want " & want
    failures = failures + 1
  End If
End Sub

' Defaults of a new column.
Dim p : Set p = CreateObject("ZQControls.ZQColumnParams")
Check "new title", p.GetTitle(), ""
Check "new type", p.GetType(), 0
Check "new width", p.GetWidth(), -1

Dim title : title = "Weld location"
p.SetParams title, 4
Check "title after SetParams", p.GetTitle(), title
Check "type after SetParams", p.GetType(), 4
p.setType 3
p.SetWidth 80
Check "type after setType", p.GetType(), 3
Check "width after SetWidth", p.GetWidth(), 80

' The collection keeps order and grows past its first 64 entries.
Dim c : Set c = CreateObject("ZQControls.ZQColumnParamsCollection")
Dim i, item
For i = 1 To 65
  Set item = CreateObject("ZQControls.ZQColumnParams")
  item.SetWidth i
  c.AddObj item
Next
Check "count after 65 AddObj", c.Count, 65
Check "width of entry 0", c.GetObjAt(0).GetWidth(), 1
Check "width of entry 64", c.GetObjAt(64).GetWidth(), 65

' RemoveObj of an absent item fails and changes nothing.
Dim absent : Set absent = CreateObject("ZQControls.ZQColumnParams")
On Error Resume Next
c.RemoveObj absent
Check "RemoveObj of an absent item raises", Err.Number <> 0, True
Err.Clear
On Error GoTo 0
Check "count after failed RemoveObj", c.Count, 65

c.RemoveObjAt 0
Check "count after RemoveObjAt 0", c.Count, 64
Check "new first entry", c.GetObjAt(0).GetWidth(), 2
c.Clear
Check "count after Clear", c.Count, 0

' The description: Set(null, 3) fails and keeps what it held.
Dim d : Set d = CreateObject("ZQControls.ZQMultiListDescription")
c.AddObj p
d.Set c, 1
On Error Resume Next
d.Set Nothing, 3
Check "Set(Nothing, 3) raises", Err.Number <> 0, True
Err.Clear
On Error GoTo 0
' get has two typed out parameters, which a script cannot pass; C++ checks what Set kept.

If failures > 0 Then
  WScript.Echo failures & " check(s) failed"
  WScript.Quit 1
End If
WScript.Echo "all checks passed"
