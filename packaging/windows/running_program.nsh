; Waits for the program to release its files before they are replaced or
; removed. The self-updater starts the installer and then exits, so the files
; are usually free within seconds. A running program keeps its .exe files
; mapped, and Windows refuses to open a mapped image for writing: each .exe of
; the program folder (the uninstaller apart) is tried every half second, for
; at most WAIT_SECONDS. Then an interactive run asks to close the program and
; try again; a passive or silent run ends with exit code 2.
;
; Needs the variable $Passive (1 for /passive).

!include LogicLib.nsh

!define /ifndef WAIT_SECONDS 60
!define /math WAIT_HALF_SECONDS ${WAIT_SECONDS} * 2

!macro RUNNING_PROGRAM_FUNCTIONS prefix
; $R0 = 1 while any .exe of $INSTDIR cannot be opened for writing, else 0.
Function ${prefix}ProgramIsRunning
  Push $R1
  Push $R2
  Push $R3
  StrCpy $R0 0
  ClearErrors
  FindFirst $R1 $R2 "$INSTDIR\*.exe"
  ${DoUntil} ${Errors}
    ${If} $R2 == ""
      ${Break}
    ${EndIf}
    ${If} $R2 != "${UNINSTALLER}"
      ClearErrors
      FileOpen $R3 "$INSTDIR\$R2" a
      ${If} ${Errors}
        StrCpy $R0 1
        ${Break}
      ${EndIf}
      FileClose $R3
    ${EndIf}
    ClearErrors
    FindNext $R1 $R2
  ${Loop}
  FindClose $R1
  ClearErrors
  Pop $R3
  Pop $R2
  Pop $R1
FunctionEnd

Function ${prefix}WaitForProgramToClose
  Push $R0
  Push $R4
  StrCpy $R4 0 ; half seconds waited
  ${Do}
    Call ${prefix}ProgramIsRunning
    ${If} $R0 = 0
      ${Break}
    ${EndIf}
    ${If} $R4 = 0
      DetailPrint "Attendo che Ardesia si chiuda..."
    ${EndIf}
    ${If} $R4 >= ${WAIT_HALF_SECONDS}
      ${If} $Passive = 1
      ${OrIf} ${Silent}
        DetailPrint "Ardesia è ancora aperta: i suoi file non si possono sostituire."
        SetErrorLevel 2
        Quit
      ${EndIf}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "Ardesia è ancora aperta.$\r$\n$\r$\nChiudila con «Esci» dal menu dell'icona vicino all'orologio, poi premi Riprova." \
        /SD IDCANCEL IDRETRY +3
      SetErrorLevel 2
      Quit
      StrCpy $R4 0
    ${EndIf}
    Sleep 500
    IntOp $R4 $R4 + 1
  ${Loop}
  Pop $R4
  Pop $R0
FunctionEnd
!macroend
