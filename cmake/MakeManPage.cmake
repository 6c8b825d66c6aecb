# Makes the manual page from the game's own --help, so the two never disagree.
# cmake -DMURKO=path/to/murko -DVERSION=1.1.0 -DOUT=murko.6 -P MakeManPage.cmake
execute_process(COMMAND "${MURKO}" --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "murko --help failed: ${rc}")
endif()

# roff: backslashes and hyphens escaped, no line may start with a dot or quote.
function(roff text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REPLACE "\n" ";" lines "${help}")
set(synopsis "")
set(options "")
set(files "")
foreach(line IN LISTS lines)
  if(line MATCHES "^(usage:)? +murko (.*)$")
    roff("${CMAKE_MATCH_2}" args)
    string(APPEND synopsis ".br\n\\fBmurko\\fR ${args}\n")
  elseif(line MATCHES "^  (-[^ ]+( [^ -][^ ]*)?(, -[^ ]+)*)  +(.*)$")
    roff("${CMAKE_MATCH_1}" name)
    roff("${CMAKE_MATCH_4}" what)
    string(APPEND options ".TP\n\\fB${name}\\fR\n${what}\n")
  elseif(line MATCHES "^  (-.*)$")
    roff("${CMAKE_MATCH_1}" name)
    string(APPEND options ".TP\n\\fB${name}\\fR\n")
  elseif(line MATCHES "^  +(.*)$")
    # A description that goes on from the line before.
    roff("${CMAKE_MATCH_1}" more)
    string(APPEND options "${more}\n")
  elseif(NOT line STREQUAL "")
    roff("${line}" text)
    string(APPEND files ".PP\n${text}\n")
  endif()
endforeach()

file(WRITE "${OUT}" ".\\\" Made from murko --help by cmake/MakeManPage.cmake.
.TH MURKO 6 \"\" \"murko ${VERSION}\" \"Games\"
.SH NAME
murko \\- lead a zombie outbreak across Japan, the world and the earth
.SH SYNOPSIS
${synopsis}.SH DESCRIPTION
A single\\-player zombie\\-outbreak game in a window, played with the mouse, touch,
the keyboard or a game controller.
Escape closes what is open or goes back, Space and Return read on, M switches
the sound, F1 shows the help and F11 switches fullscreen.
With \\fB\\-\\-headless\\fR the same game runs without a window under a script.
.SH OPTIONS
${options}.SH FILES
${files}.PP
The save record lives in \\fI$XDG_DATA_HOME/murko\\fR, the window's size and place in
\\fI$XDG_CONFIG_HOME/murko/window\\fR.
")
