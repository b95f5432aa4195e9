' The validators a host form's script creates by script id and configures through the
' type library. Exits 1 on a mismatch; prints "all checks passed" only when it ran to the end
' (under Wine a script error ends cscript with exit code 0).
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

' Calls `method` of `obj` and reports the error number it raised (0: none).
Function ErrOf(obj, method, arg)
  On Error Resume Next
  Err.Clear
  Select Case method
    Case "SetAdditionalText" : obj.SetAdditionalText arg
    Case "FilterUnprojectWeldLocationTask" : obj.FilterUnprojectWeldLocationTask
    Case "FilterOutViaLocations" : obj.FilterOutViaLocations
  End Select
  ErrOf = Err.Number
End Function

Dim always : Set always = CreateObject("ZQControls.ZQAlwaysValidator")
Check "always validator", TypeName(always), "IZQAlwaysValidator"
Check "SetAdditionalText ""*""", ErrOf(always, "SetAdditionalText", "*"), 0
Check "SetAdditionalText ""Origin""", ErrOf(always, "SetAdditionalText", "Origin"), 0
Check "SetAdditionalText empty", ErrOf(always, "SetAdditionalText", ""), 0

Dim weld : Set weld = CreateObject("ZQControls.ZQWeldLocationTaskValidator")
Check "weld FilterUnprojectWeldLocationTask", ErrOf(weld, "FilterUnprojectWeldLocationTask", Empty), 0
Check "weld FilterOutViaLocations", ErrOf(weld, "FilterOutViaLocations", Empty), 0

' The location-operation validator's dispatch interface is the weld one.
Dim locop : Set locop = CreateObject("ZQControls.ZQLocationOperationValidator")
Check "location operation FilterUnprojectWeldLocationTask", ErrOf(locop, "FilterUnprojectWeldLocationTask", Empty), 0
Check "location operation FilterOutViaLocations", ErrOf(locop, "FilterOutViaLocations", Empty), 0

' The gun validator has no dispatch interface: a script cannot hold it.
Dim gun, gunErr
On Error Resume Next
Set gun = CreateObject("ZQControls.ZQGunValidator")
gunErr = Err.Number
On Error GoTo 0
Check "gun validator refused to scripts", Abs(gunErr <> 0), 1

If failures > 0 Then WScript.Quit 1
WScript.Echo "all checks passed"
