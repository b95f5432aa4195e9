' The frame objects a host form's script creates by script id. Exits 1 on a mismatch; prints
' "all checks passed" only when it ran to the end (under Wine a script error ends cscript
' with exit code 0).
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

' The error number of ExcludeIrrelevantObjects with `flag` (0: none).
Function ExcludeErr(frame, flag)
  On Error Resume Next
  Err.Clear
  frame.ExcludeIrrelevantObjects flag
  ExcludeErr = Err.Number
End Function

' The error number of creating `progId` (0: created).
Function CreateErr(progId)
  Dim obj
  On Error Resume Next
  Err.Clear
  Set obj = CreateObject(progId)
  CreateErr = Err.Number
End Function

Dim centre : Set centre = CreateObject("ZQControls.CoZQGeometricCenterFrame")
Check "geometric centre frame", TypeName(centre), "ICoZQGeometricCenterFrame"
Check "ExcludeIrrelevantObjects 1", ExcludeErr(centre, 1), 0
Check "ExcludeIrrelevantObjects True", ExcludeErr(centre, True), 0
Check "ExcludeIrrelevantObjects 0", ExcludeErr(centre, 0), 0

Dim sink : Set sink = CreateObject("ZQControls.CoZQCreateFrame")
Check "create frame", TypeName(sink), "ICoZQCreateFrame"

' These frames have no dispatch interface: a script cannot hold them (error 430, the class
' does not support Automation).
Dim progId
For Each progId In Array("ZQControls.CoZQWorkingFrame", "ZQControls.CoZQSelfFrame", _
                         "ZQControls.CoZQLocatorFrame", "ZQControls.CoZQSelfRelativeFrame")
  Check progId & " refused to scripts", Hex(CreateErr(progId)), "1AE"
Next

If failures > 0 Then WScript.Quit 1
WScript.Echo "all checks passed"
