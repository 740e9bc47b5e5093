; Writes the application id (System.AppUserModel.ID) into a shortcut file.
; Windows shows the toasts of a program that is not packaged only under an id
; that a Start menu shortcut carries. NSIS has no instruction for shortcut
; properties, so the shortcut is opened through the Shell's own COM objects
; with the System plugin: IPersistFile loads it, IPropertyStore sets the id.
;   https://learn.microsoft.com/windows/win32/shell/appids
;   https://learn.microsoft.com/windows/win32/properties/props-system-appusermodel-id
;
; Usage: ${SetShortcutAppId} <shortcut path> <app id>
; Leaves the HRESULT of the first call that failed, or 0, in $0.

!include LogicLib.nsh

!define CLSID_ShellLink "{00021401-0000-0000-C000-000000000046}"
!define IID_IShellLinkW "{000214F9-0000-0000-C000-000000000046}"
!define IID_IPersistFile "{0000010B-0000-0000-C000-000000000046}"
!define IID_IPropertyStore "{886D8EEB-8CF2-4446-8D02-CDBA1DBDCF99}"
; PKEY_AppUserModel_ID: format id and property id.
!define PKEY_AppUserModel_ID_FMTID "{9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}"
!define PKEY_AppUserModel_ID_PID 5
!define CLSCTX_INPROC_SERVER 1
!define STGM_READWRITE 2
!define VT_LPWSTR 31
; Slots in the interfaces' method tables, counting IUnknown's three.
!define IUnknown_QueryInterface 0
!define IUnknown_Release 2
!define IPersistFile_Load 5
!define IPersistFile_Save 6
!define IPropertyStore_SetValue 6
!define IPropertyStore_Commit 7

!macro _SetShortcutAppId shortcut app_id
  Push `${app_id}`
  Push `${shortcut}`
  Call SetShortcutAppId
!macroend
!define SetShortcutAppId "!insertmacro _SetShortcutAppId"

Function SetShortcutAppId
  Exch $R0 ; shortcut path
  Exch
  Exch $R1 ; app id
  Push $R2 ; IShellLinkW
  Push $R3 ; IPersistFile
  Push $R4 ; IPropertyStore
  Push $R5 ; PROPERTYKEY
  Push $R6 ; PROPVARIANT
  Push $R7 ; the id's UTF-16 text
  Push $R8 ; HRESULT of CoInitializeEx
  StrCpy $R2 0
  StrCpy $R3 0
  StrCpy $R4 0

  ; S_OK and S_FALSE both ask for a CoUninitialize; another apartment already
  ; set up on this thread serves as well.
  System::Call 'ole32::CoInitializeEx(p 0, i 2) i .R8'
  System::Call 'ole32::CoCreateInstance(g "${CLSID_ShellLink}", p 0, i ${CLSCTX_INPROC_SERVER}, g "${IID_IShellLinkW}", *p .R2) i .r0'
  ${If} $0 = 0
    System::Call '$R2->${IUnknown_QueryInterface}(g "${IID_IPersistFile}", *p .R3) i .r0'
  ${EndIf}
  ${If} $0 = 0
    System::Call '$R3->${IPersistFile_Load}(w R0, i ${STGM_READWRITE}) i .r0'
  ${EndIf}
  ${If} $0 = 0
    System::Call '$R2->${IUnknown_QueryInterface}(g "${IID_IPropertyStore}", *p .R4) i .r0'
  ${EndIf}
  ${If} $0 = 0
    ; PROPERTYKEY {GUID fmtid; DWORD pid}; PROPVARIANT {VARTYPE vt; three
    ; reserved WORDs; the value at offset 8}, here a pointer to the text.
    System::Call '*(&g16 "${PKEY_AppUserModel_ID_FMTID}", i ${PKEY_AppUserModel_ID_PID}) p .R5'
    StrLen $R7 $R1
    IntOp $R7 $R7 + 1
    System::Call '*(&w$R7 R1) p .R7'
    System::Call '*(&i2 ${VT_LPWSTR}, &i2 0, &i2 0, &i2 0, p R7, p 0) p .R6'
    System::Call '$R4->${IPropertyStore_SetValue}(p R5, p R6) i .r0'
    ${If} $0 = 0
      System::Call '$R4->${IPropertyStore_Commit}() i .r0'
    ${EndIf}
    System::Free $R6
    System::Free $R7
    System::Free $R5
  ${EndIf}
  ${If} $0 = 0
    System::Call '$R3->${IPersistFile_Save}(w R0, i 1) i .r0'
  ${EndIf}

  ${If} $R4 P<> 0
    System::Call '$R4->${IUnknown_Release}()'
  ${EndIf}
  ${If} $R3 P<> 0
    System::Call '$R3->${IUnknown_Release}()'
  ${EndIf}
  ${If} $R2 P<> 0
    System::Call '$R2->${IUnknown_Release}()'
  ${EndIf}
  ${If} $R8 = 0
  ${OrIf} $R8 = 1
    System::Call 'ole32::CoUninitialize()'
  ${EndIf}

  Pop $R8
  Pop $R7
  Pop $R6
  Pop $R5
  Pop $R4
  Pop $R3
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd
