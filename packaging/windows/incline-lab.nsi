; SPDX-License-Identifier: GPL-3.0-or-later
; The installer of the Windows program: for the current user (no administrator rights: the
; user's own programs folder and Start menu) or, with administrator rights, for all users
; (Program Files, the common Start menu), chosen on a page or on the command line (/CurrentUser,
; /AllUsers; the current user unless told). A running lesson is found and the user asked to
; close it; a silent run fails instead (status 2, a line in the log: /LOG=FILE, or
; incline-lab-setup.log in %TEMP%). The uninstaller leaves nothing behind.
; Built by tools/build-windows.sh: makensis -DVERSION=1.0.0 -DDIST=dist/windows -DICON=... incline-lab.nsi
; (-DOUTFILE=... writes it elsewhere than DIST).
Unicode true
; A 64-bit installer for a 64-bit program (and for a Wine without 32-bit support).
Target amd64-unicode
SetCompressor /SOLID lzma
; No file times in the installer: two builds of one commit are the same bytes.
SetDateSave off
ManifestDPIAware true

!define NAME "Определение КПД наклонной плоскости"
!define PUBLISHER "The incline-lab authors"
!define UNINSTALL_ROOT "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define UNINSTALL_KEY "${UNINSTALL_ROOT}\incline-lab"

; In the installer's sentences the name stands in quotes, as a title does in Russian.
Name "«${NAME}»"
BrandingText "incline-lab ${VERSION}"
!ifndef OUTFILE
  !define OUTFILE "${DIST}\incline-lab-setup.exe"
!endif
OutFile "${OUTFILE}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 "ProductName" "incline-lab"
VIAddVersionKey /LANG=1049 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка: ${NAME}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "GPL-3.0-or-later"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_INSTALLMODE_INSTDIR "incline-lab"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!include "MultiUser.nsh"
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The finish page's own texts, each whole in its place.
!define MUI_FINISHPAGE_TITLE "Установка завершена"
!define MUI_FINISHPAGE_TEXT "Лабораторная работа «${NAME}» установлена на этот компьютер.$\r$\n$\r$\nНажмите кнопку «Готово», чтобы закрыть программу установки."
!define MUI_FINISHPAGE_RUN "$INSTDIR\incline-lab.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Запустить лабораторную работу"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Var Log         ; where a silent run's failure is written
Var MadeFolder  ; the folder above the program's that the installer made, or empty
Var MadeKey     ; 1 when the installer made the registry's list of uninstallers

; --- A running lesson ---
; The installed program cannot be replaced or removed while a lesson runs it, in this session or
; in another user's: its file is then locked against writing.
!macro LESSON_FUNCTIONS UN
Function ${UN}log
  Exch $0
  Push $1
  DetailPrint "$0"
  ${If} $Log == ""
    StrCpy $Log "$TEMP\incline-lab-setup.log"
  ${EndIf}
  ${IfNot} ${FileExists} "$Log"
    FileOpen $1 "$Log" w
    FileWriteUTF16LE /BOM $1 ""
  ${Else}
    FileOpen $1 "$Log" a
    FileSeek $1 0 END
  ${EndIf}
  FileWriteUTF16LE $1 "$0$\r$\n"
  FileClose $1
  Pop $1
  Pop $0
FunctionEnd

Function ${UN}closeLessons
  Push $0
  Push $1
  retry:
    ; GENERIC_WRITE, no sharing, OPEN_EXISTING
    System::Call 'kernel32::CreateFileW(w "$INSTDIR\incline-lab.exe", i 0x40000000, i 0, p 0, i 3, i 0, p 0) p.r0 ?e'
    Pop $1
    StrCmp $0 "-1" 0 free
    ; Anything but a sharing violation (no such file, say) is not a running lesson.
    IntCmp $1 32 0 done done
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION|MB_TOPMOST|MB_SETFOREGROUND \
      "Лабораторная работа «${NAME}» сейчас открыта.$\r$\n$\r$\nЗакройте её (клавиша Esc или кнопка «выход») и нажмите «Повтор»." \
      /SD IDCANCEL IDRETRY retry
    Push "incline-lab: $INSTDIR\incline-lab.exe is in use by a running lesson; nothing was changed"
    Call ${UN}log
    SetErrorLevel 2
    Quit
  free:
    System::Call 'kernel32::CloseHandle(p r0)'
  done:
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro LESSON_FUNCTIONS ""
!insertmacro LESSON_FUNCTIONS "un."

Function .onInit
  !insertmacro MULTIUSER_INIT
  ${GetParameters} $0
  ${GetOptions} $0 "/LOG=" $Log
FunctionEnd

Section
  Call closeLessons
  ${GetParent} "$INSTDIR" $0
  ${IfNot} ${FileExists} "$0\*.*"
    StrCpy $MadeFolder "$0"
  ${EndIf}
  ClearErrors
  EnumRegKey $0 SHCTX "${UNINSTALL_ROOT}" 0
  ${If} ${Errors}
    StrCpy $MadeKey 1
  ${EndIf}
  SetOutPath "$INSTDIR"
  File "${DIST}\incline-lab.exe"
  SetOutPath "$INSTDIR\licences"
  File "${DIST}\licences\*.txt"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\incline-lab.exe"
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\incline-lab.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  ; In place, so that its status is the uninstaller's own (started without _?=, NSIS runs it on
  ; from a copy and reports success at once).
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${If} $MadeFolder != ""
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "MadeFolder" "$MadeFolder"
  ${EndIf}
  ${If} $MadeKey == 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "MadeKey" 1
  ${EndIf}
SectionEnd

; --- The uninstaller ---
; An uninstaller cannot remove its own file or its folder while it runs. So the first run (in
; place, or from the copy that NSIS makes when started without _?=) asks about a running
; lesson, copies itself to a file of its own in %TEMP% and ends; that copy removes the program,
; the first run's file and any folder NSIS made for its copy, and as it ends leaves its own file
; to the command processor, which deletes it as soon as it can (and, should that processor be
; barred by policy, the system at the next restart where the uninstaller may ask for that).
Var From  ; the first run's file, given to the copy

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
  ; The installation this uninstaller belongs to is the one where it lies, should there be one
  ; for all users and one for the current user.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
  ${AndIf} $MultiUser.InstallMode != "AllUsers"
    Call un.MultiUser.InstallMode.AllUsers
  ${EndIf}
  ${GetParameters} $0
  ${GetOptions} $0 "/LOG=" $Log
  ${GetOptions} $0 "/FROM=" $From
  ; Told by its environment, which no command line can set by accident.
  ReadEnvStr $1 INCLINE_LAB_UNINSTALL_COPY
  ${IfThen} $1 == "1" ${|} Return ${|}
  Call un.closeLessons
  GetTempFileName $1
  Delete "$1"
  StrCpy $1 "$1.exe"
  CopyFiles /SILENT "$EXEPATH" "$1"
  StrCpy $2 ""
  ${If} ${Silent}
    StrCpy $2 "/S "
  ${EndIf}
  ${If} $Log != ""
    StrCpy $2 '$2/LOG="$Log" '
  ${EndIf}
  System::Call 'kernel32::SetEnvironmentVariableW(w "INCLINE_LAB_UNINSTALL_COPY", w "1")'
  ; Started in a folder that is not to be removed.
  SetOutPath "$TEMP"
  ; The installer's own switches come first, where it looks for them.
  Exec '"$1" $2/$MultiUser.InstallMode /FROM="$EXEPATH" _?=$INSTDIR'
  ; Handed on: this run has done its part (Quit alone would report the script's abort).
  SetErrorLevel 0
  Quit
FunctionEnd

Section "Uninstall"
  ReadRegStr $MadeFolder SHCTX "${UNINSTALL_KEY}" "MadeFolder"
  ReadRegDWORD $MadeKey SHCTX "${UNINSTALL_KEY}" "MadeKey"
  ; Working in no folder that is to be removed.
  SetOutPath "$TEMP"
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$INSTDIR\incline-lab.exe"
  Delete "$INSTDIR\licences\*.txt"
  RMDir "$INSTDIR\licences"
  ; The first run's file, once it has ended.
  ${For} $0 1 50
    Delete "$From"
    ${IfNotThen} ${FileExists} "$From" ${|} ${Break} ${|}
    Sleep 100
  ${Next}
  Delete "$INSTDIR\uninstall.exe"
  ${GetParent} "$From" $0
  ${If} $0 != "$INSTDIR"
    RMDir "$0"  ; the folder NSIS made in %TEMP% for its copy
  ${EndIf}
  RMDir "$INSTDIR"
  ${If} $MadeFolder != ""
    RMDir "$MadeFolder"
  ${EndIf}
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${If} $MadeKey = 1
    DeleteRegKey /ifempty SHCTX "${UNINSTALL_ROOT}"
  ${EndIf}
  Delete /REBOOTOK "$EXEPATH"
  ; Tried again and again, for the few seconds that the command processor takes over so many
  ; tries (it has no pause of its own on every system, and no test it keeps right on Wine).
  ExecShell "" "$SYSDIR\cmd.exe" '/d /q /c for /l %i in (1,1,20000) do @del /f /q "$EXEPATH" 2>nul' SW_HIDE
SectionEnd
