@echo off
rem SPDX-License-Identifier: MIT
rem Converts the board in the folder named as the first argument, or in the
rem current folder, with the revertor.exe that sits beside this file, and tells
rem by revertor's exit status how the run ended. A start for a script of your
rem own, for instance in a scheduled task:
rem
rem     convert-board.bat C:\BBS\CONFIG
rem
rem "if errorlevel N" holds when the exit status is N or more, so the highest
rem status is tested first. MANUAL.txt lists every status.
setlocal
if not "%~1"=="" (
  if not exist "%~1\" (
    echo There is no folder %~1.
    exit /b 3
  )
  cd /d "%~1"
)
rem revertor also ends with 0 when TarvaCFG.Dat is missing, having written
rem nothing; this script treats that as a failure of its own.
if not exist TarvaCFG.Dat (
  echo There is no TarvaCFG.Dat in %CD%.
  exit /b 2
)
"%~dp0revertor.exe"
if errorlevel 255 (
  echo The run was stopped with Ctrl-C.
  exit /b 255
)
if errorlevel 1 (
  echo revertor failed with exit status %ERRORLEVEL%: see MANUAL.txt, section 5.
  exit /b %ERRORLEVEL%
)
echo revertor converted the board in %CD%.
