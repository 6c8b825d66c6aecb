# Makes a manual page from a program's own --help, so the two never disagree.
# The usage lines become the synopsis, the option lines the options, other
# text before the options the description and text after them a section of
# notes (but for lines that start "Files:", which the FILES section says
# better); EXTRA, a roff file, adds to the description, and TAIL, a roff file
# of whole sections (FILES, ENVIRONMENT, EXIT STATUS, SEE ALSO), follows.
# cmake -DPROGRAM=path/to/murko -DSECTION=6 -DVERSION=1.1.0 -DWHATIS="..." [-DEXTRA=file] [-DTAIL=file] -DOUT=murko.6
#       -P MakeManPage.cmake
get_filename_component(name "${PROGRAM}" NAME)
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${name} --help failed: ${rc}")
endif()

# roff: backslashes and hyphens escaped, no line may start with a dot or quote.
function(roff text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  string(REPLACE "@SEMICOLON@" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A semicolon would split CMake's list of lines: it is held aside meanwhile.
string(REPLACE ";" "@SEMICOLON@" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(synopsis "")
set(description "")
set(options "")
set(notes "")
foreach(line IN LISTS lines)
  if(line MATCHES "^(usage:)? +${name} (.*)$")
    roff("${CMAKE_MATCH_2}" args)
    string(APPEND synopsis ".br\n\\fB${name}\\fR ${args}\n")
  elseif(line MATCHES "^  (-[^ ]+( [^ -][^ ]*)?(, -[^ ]+)*)  +(.*)$")
    roff("${CMAKE_MATCH_1}" option)
    roff("${CMAKE_MATCH_4}" what)
    string(APPEND options ".TP\n\\fB${option}\\fR\n${what}\n")
  elseif(line MATCHES "^  (-.*)$")
    roff("${CMAKE_MATCH_1}" option)
    string(APPEND options ".TP\n\\fB${option}\\fR\n")
  elseif(line MATCHES "^  +(.*)$")
    # A description that goes on from the line before.
    roff("${CMAKE_MATCH_1}" more)
    string(APPEND options "${more}\n")
  elseif(line MATCHES "^Files: ")
    # The FILES section of the tail says it.
  elseif(NOT line STREQUAL "")
    roff("${line}" text)
    if(options STREQUAL "")
      string(APPEND description "${text}\n")
    else()
      string(APPEND notes ".PP\n${text}\n")
    endif()
  endif()
endforeach()
if(EXTRA)
  file(READ "${EXTRA}" extra)
  string(APPEND description "${extra}")
endif()
if(NOT notes STREQUAL "")
  string(REGEX REPLACE "^.PP\n" "" notes "${notes}")
  set(notes ".SH NOTES\n${notes}")
endif()
set(tail "")
if(TAIL)
  file(READ "${TAIL}" tail)
endif()
string(TOUPPER "${name}" title)
roff("${WHATIS}" whatis)
file(WRITE "${OUT}" ".\\\" Made from ${name} --help by cmake/MakeManPage.cmake.
.TH ${title} ${SECTION} \"\" \"murko ${VERSION}\" \"murko\"
.SH NAME
${name} \\- ${whatis}
.SH SYNOPSIS
${synopsis}.SH DESCRIPTION
${description}.SH OPTIONS
${options}${notes}${tail}")
