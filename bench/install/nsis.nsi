; The peer installer: the same three files, the same four shortcuts, a license page and a
; directory page, and a message box at the end as ours has. Built with
;   makensis -DCOMPRESSOR=zlib|lzma -DPROGRAM=... -DGUIDE=... -DREADME=... -DLICENSE=... -DOUTFILE=...
Unicode false
Name "OrrinvaleRostermind"
Caption "OrrinvaleRostermind Setup"
OutFile "${OUTFILE}"
SetCompressor ${COMPRESSOR}
RequestExecutionLevel user
InstallDir "C:\Program Files\Orrinvale"
LicenseData "${LICENSE}"
XPStyle off

Page license
Page directory
Page instfiles

Section
  SetOutPath "$INSTDIR"
  File "/oname=Orrinvale.exe" "${PROGRAM}"
  File "/oname=Guide.pdf" "${GUIDE}"
  File "/oname=Readme.txt" "${README}"
  SetShellVarContext all
  CreateShortCut "$DESKTOP\OrrinvaleRostermind.lnk" "$INSTDIR\Orrinvale.exe"
  CreateDirectory "$SMPROGRAMS\OrrinvaleRostermind"
  CreateShortCut "$SMPROGRAMS\OrrinvaleRostermind\OrrinvaleRostermind.lnk" "$INSTDIR\Orrinvale.exe"
  CreateShortCut "$SMPROGRAMS\OrrinvaleRostermind\OrrinvaleRostermind Guide.lnk" "$INSTDIR\Guide.pdf"
  CreateShortCut "$SMPROGRAMS\OrrinvaleRostermind\Readme.lnk" "$INSTDIR\Readme.txt"
  MessageBox MB_OK|MB_ICONINFORMATION "The installation was completed successfully."
SectionEnd
