' A one-value grid that a script makes and never places: its cell calls answer with an
' error the script can test, not a crash. Prints "all checks passed" only when it ran to
' the end (under Wine a script error ends cscript with exit code 0).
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

Function Raises(grid, method)
  On Error Resume Next
  Err.Clear
  Select Case method
    Case "initialize" : grid.initialize 0
    Case "setVal" : grid.setVal 1.5
    Case "setType" : grid.setType 1
    Case "setStepSize" : grid.setStepSize 2
    Case "setLowerBound" : grid.setLowerBound 0
    Case "setUpperBound" : grid.setUpperBound 10
    Case "EnableWindow" : grid.EnableWindow 0
    Case "setFocus" : grid.setFocus
  End Select
  Raises = (Err.Number <> 0)
End Function

Dim grid : Set grid = CreateObject("ZQControls.ZQGridVec1D")
Check "one-value grid", TypeName(grid), "IZQGridVec1D"
Dim method
For Each method In Array("initialize", "setVal", "setType", "setStepSize", "setLowerBound", _
                         "setUpperBound", "EnableWindow", "setFocus")
  Check method & " without a window raises", Raises(grid, method), True
Next
' Kept for when the grid is placed: no error.
On Error Resume Next
Err.Clear
grid.SetDigitsAfterDecPoint 2
Check "SetDigitsAfterDecPoint without a window", Err.Number, 0
On Error GoTo 0
Set grid = Nothing

If failures = 0 Then
  WScript.Echo "all checks passed"
Else
  WScript.Quit 1
End If
