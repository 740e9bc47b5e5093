; The Windows installer of Ardesia: per user, no administrator rights.
;
;   makensis -DSTAGE=<program folder> -DVERSION=<x.y.z> -DOUTFILE=<installer.exe> \
;            [-DICON=<app .ico>] ardesia.nsi
;
; STAGE is the program folder as windeployqt lays it out: ardesia.exe beside
; the Qt runtime, with the jump-list icons in its "icone-barra" folder. ICON is
; the application icon (default: the repository's). makensis works from this
; script's folder, so give absolute paths.
; Switches: /S (silent) and /passive (progress only, asks nothing, closes by
; itself and starts Ardesia again: the self-updater's mode).
; The scripts with non-ASCII text carry a UTF-8 byte-order mark: makensis on
; Windows reads a script without one in the ANSI code page.

!ifndef STAGE | VERSION | OUTFILE
  !error "Give -DSTAGE=<program folder> -DVERSION=<x.y.z> -DOUTFILE=<installer.exe>"
!endif
!define /ifndef ICON "..\..\icons\icon.ico"

Unicode true
Target amd64-unicode ; the program is x64 only
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define PRODUCT "Ardesia"
!define APP_ID "it.ardesia.desktop"
!define EXE "ardesia.exe"
!define UNINSTALLER "disinstalla.exe"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
; The keys the program writes for itself (start at sign-in, ardesia:// links)
; and the uninstall entry of Windows' Settings.
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define STARTUP_APPROVED_KEY "Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run"
!define SCHEME_KEY "Software\Classes\ardesia"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_ID}"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
; Always this folder, whatever /D says: the uninstaller removes it whole.
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include app_id.nsh
!include running_program.nsh

Var Passive

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenPassive
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenPassive
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Italian"

; Windows wants four numbers; pre-release and build suffixes stay in the text fields.
!searchparse /noerrors "${VERSION}" "" VERSION_MAJOR "." VERSION_MINOR "." VERSION_REST "-"
!searchparse /noerrors "${VERSION_REST}" "" VERSION_PATCH "+"
VIProductVersion "${VERSION_MAJOR}.${VERSION_MINOR}.${VERSION_PATCH}.0"
VIAddVersionKey /LANG=${LANG_ITALIAN} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ITALIAN} "FileDescription" "Installazione di ${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ITALIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ITALIAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ITALIAN} "LegalCopyright" "© ${PRODUCT}"

!insertmacro RUNNING_PROGRAM_FUNCTIONS ""
!insertmacro RUNNING_PROGRAM_FUNCTIONS "un."

!macro READ_SWITCHES
  StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PRODUCT}"
  StrCpy $Passive 0
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/passive" $1
  ${IfNot} ${Errors}
    StrCpy $Passive 1
    SetAutoClose true
  ${EndIf}
!macroend

Function .onInit
  !insertmacro READ_SWITCHES
FunctionEnd

Function un.onInit
  !insertmacro READ_SWITCHES
FunctionEnd

Function SkipWhenPassive
  ${If} $Passive = 1
    Abort
  ${EndIf}
FunctionEnd

; The new version is written into a folder beside the installed one and takes
; its place with two renames once it is whole, so a copy that fails leaves the
; installed program as it was; no file the new version no longer ships stays.
!define NEW_DIR "$INSTDIR.nuova"
!define OLD_DIR "$INSTDIR.vecchia"

; Ends a failed install: the installed program stays as it was.
Function InstallFailed
  SetOutPath "$TEMP"
  RMDir /r "${NEW_DIR}"
  DetailPrint "Non riesco a scrivere i file di Ardesia in $INSTDIR."
  SetErrorLevel 2
  ${If} $Passive = 1
  ${OrIf} ${Silent}
    Quit
  ${EndIf}
  Abort "Installazione non riuscita."
FunctionEnd

Section "Ardesia"
  SectionIn RO
  Call WaitForProgramToClose

  ; Outside both folders: Windows renames no folder a process works in.
  SetOutPath "$TEMP"
  ; A run stopped between the two renames left the installed program aside.
  ${IfNot} ${FileExists} "$INSTDIR\*.*"
  ${AndIf} ${FileExists} "${OLD_DIR}\*.*"
    Rename "${OLD_DIR}" "$INSTDIR"
  ${EndIf}
  ; What an earlier run left beside the program. A file in there that another
  ; program holds stays, and fails the copy or the first rename below.
  RMDir /r "${NEW_DIR}"
  RMDir /r "${OLD_DIR}"

  ClearErrors
  SetOutPath "${NEW_DIR}"
  ; A file that cannot be written is skipped with the error flag set, instead
  ; of a question that would stop a passive or silent run.
  SetOverwrite try
  File /r "${STAGE}\*.*"
  File "/oname=${PRODUCT}.ico" "${ICON}"
  SetOverwrite on
  WriteUninstaller "${NEW_DIR}\${UNINSTALLER}"
  ${If} ${Errors}
    Call InstallFailed
  ${EndIf}

  SetOutPath "$TEMP"
  ${If} ${FileExists} "$INSTDIR\*.*"
    ClearErrors
    Rename "$INSTDIR" "${OLD_DIR}"
    ${If} ${Errors}
      Call InstallFailed
    ${EndIf}
  ${EndIf}
  ClearErrors
  Rename "${NEW_DIR}" "$INSTDIR"
  ${If} ${Errors}
    Rename "${OLD_DIR}" "$INSTDIR"
    Call InstallFailed
  ${EndIf}
  ; A file still held keeps the old folder; the next install or the uninstall removes it.
  RMDir /r "${OLD_DIR}"
  ClearErrors

  CreateShortCut "${SHORTCUT}" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0 SW_SHOWNORMAL "" \
    "${PRODUCT} per computer"
  ${SetShortcutAppId} "${SHORTCUT}" "${APP_ID}"
  ${If} $0 <> 0
    ; Toasts then fall back to another application id; nothing else changes.
    IntFmt $0 "0x%08X" $0
    DetailPrint "L'id dell'app non è stato scritto nel collegamento ($0)."
  ${EndIf}

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PRODUCT}.ico"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function .onInstSuccess
  ; An update ends with the new version running, as the member left it.
  ${If} $Passive = 1
    Exec '"$INSTDIR\${EXE}"'
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Call un.WaitForProgramToClose

  Delete "${SHORTCUT}"
  DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
  DeleteRegValue HKCU "${STARTUP_APPROVED_KEY}" "${PRODUCT}"
  DeleteRegKey HKCU "${SCHEME_KEY}"
  ; SHCNE_ASSOCCHANGED: the shell forgets the ardesia:// handler now.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  ; The member's data (preferences, last page) stays in the roaming app data.
  SetOutPath "$TEMP"
  RMDir /r "$INSTDIR"
  RMDir /r "${NEW_DIR}"
  RMDir /r "${OLD_DIR}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
