' The type-filter validators through the registry, their class factories and the type
' library, as a host form's script configures them. This process has no scene loaded,
' so every host type name is unknown here. Exits 1 on a mismatch.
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

Function Raises(v, method, arg)
  On Error Resume Next
  Select Case method
    Case "AddType" : v.AddType arg
    Case "AddIgnoreType" : v.AddIgnoreType arg
  End Select
  Raises = (Err.Number <> 0)
  Err.Clear
End Function

Function CreationRaises(progId)
  Dim v
  On Error Resume Next
  Set v = CreateObject(progId)
  CreationRaises = (Err.Number <> 0)
  Err.Clear
End Function

Dim progIds : progIds = Array( _
  "ZQControls.ZQObjectTypeValidator", "ZQControls.ZQObjectTypeValidator.1", _
  "ZQControls.ZQUnloadedObjectTypeValida.1", "ZQControls.ZQUnloadedObjectTypeValidato", _
  "ZQControls.ZQQivObjectTypeValidator", "ZQControls.ZQConnectedObjectTypeValidator")
Dim progId, v
For Each progId In progIds
  Set v = CreateObject(progId)
  Check progId & " created", IsObject(v), True
  v.SetErrorInvalidString "invalid: %s %d %n"
  v.SetErrorInvalidObject "wrong type: %s"
  v.SetErrorEmptyName ""
  v.SetEmptyNameValidation True
  v.SetEmptyNameValidation 0
  Check progId & " AddType of an unknown type raises", Raises(v, "AddType", "NoSuchType"), True
  Check progId & " AddIgnoreType of an unknown type raises", Raises(v, "AddIgnoreType", "NoSuchType"), True
Next

' The full name of the unloaded validator is longer than a ProgID may be; it is not registered.
Check "40-character ProgID", CreationRaises("ZQControls.ZQUnloadedObjectTypeValidator"), True
' These answer no IDispatch: scripts cannot use them.
Check "operation-relation validator", CreationRaises("ZQControls.CoZQOperationRelationValidator"), True
Check "new-operation-target validator", CreationRaises("ZQControls.ZQNewOpTarValidator"), True
Check "simulated-object validator", CreationRaises("ZQControls.ZQSimulatedObjectForNewOperationValidator"), True

If failures > 0 Then WScript.Quit 1
WScript.Echo "all checks passed"
