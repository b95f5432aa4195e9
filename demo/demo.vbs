' The demo client: describes the columns of a multi-column list the way a host
' form does before it calls Init, and prints what it built.
Option Explicit

Function TypeName_(t)
  Select Case t
    Case 0: TypeName_ = "TEXT_COLUMN"
    Case 1: TypeName_ = "BITMAP_COLUMN"
    Case 2: TypeName_ = "CHECKBOX_COLUMN"
    Case 3: TypeName_ = "COORDINATE_COLUMN"
    Case 4: TypeName_ = "STATIC_COLUMN"
    Case Else: TypeName_ = "type " & t
  End Select
End Function

Function NewColumn(title, kind, width)
  Dim p : Set p = CreateObject("ZQControls.ZQColumnParams")
  p.SetParams title, kind
  p.SetWidth width
  WScript.Echo "  created ZQColumnParams """ & p.GetTitle() & """, " & TypeName_(p.GetType()) & _
               ", width " & p.GetWidth()
  Set NewColumn = p
End Function

WScript.Echo "ZQControls demo: a list description for a weld-location list"
Dim description : Set description = CreateObject("ZQControls.ZQMultiListDescription")
WScript.Echo "created ZQMultiListDescription"
Dim columns : Set columns = CreateObject("ZQControls.ZQColumnParamsCollection")
WScript.Echo "created ZQColumnParamsCollection"

columns.AddObj NewColumn("Weld location", 0, -1)
columns.AddObj NewColumn("Projected", 2, 19)
columns.AddObj NewColumn("X", 3, 60)
columns.AddObj NewColumn("Gun", 4, -1)
description.Set columns, 0
WScript.Echo "description holds " & columns.Count & " columns; the object column is column 0"

Dim i
For i = 0 To columns.Count - 1
  WScript.Echo "  column " & i & ": """ & columns.GetObjAt(i).GetTitle() & """ " & _
               TypeName_(columns.GetObjAt(i).GetType())
Next
columns.RemoveObjAt 3
WScript.Echo "removed the last column; " & columns.Count & " remain"
columns.Clear
WScript.Echo "cleared; " & columns.Count & " remain"
