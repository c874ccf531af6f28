# Writes a gzipped man page from a program's --help text, so the page never drifts from the flags.
# -DPROGRAM=path -DNAME=name -DSECTION=6 -DSUMMARY=text -DDESCRIPTION=text -DDATE=text -DOUT=file.6.gz
# [-DHEADING=what the entries are, OPTIONS unless told]
# Help lines indented by two spaces start an entry (its term, two spaces, its text); lines indented
# deeper go on with the entry before.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed: ${status}")
endif()

function(roff_escape text out)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(synopsis "")
set(entries "")
set(current "")
foreach(line IN LISTS lines)
    if(line MATCHES "^usage: (.*)$")
        set(synopsis "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  ([^ ].*)$")
        set(body "${CMAKE_MATCH_1}")
        if(body MATCHES "^([^ ]+( [^ ]+)*)  +(.*)$")
            set(term "${CMAKE_MATCH_1}")
            set(text "${CMAKE_MATCH_3}")
        else()
            set(term "${body}")
            set(text "")
        endif()
        roff_escape("${term}" term)
        roff_escape("${text}" text)
        string(APPEND entries "${current}.TP\n\\fB${term}\\fR\n")
        set(current "${text}")
        if(NOT current STREQUAL "")
            string(APPEND current "\n")
        endif()
    elseif(line MATCHES "^   +(.*)$")
        roff_escape("${CMAKE_MATCH_1}" text)
        string(APPEND current "${text}\n")
    endif()
endforeach()
string(APPEND entries "${current}")
roff_escape("${synopsis}" synopsis)
roff_escape("${DESCRIPTION}" DESCRIPTION)
roff_escape("${SUMMARY}" SUMMARY)
string(TOUPPER "${NAME}" title)
if(NOT HEADING)
    set(HEADING OPTIONS)
endif()

file(WRITE ${OUT}.tmp
    ".TH ${title} ${SECTION} \"${DATE}\" \"${NAME}\" \"Brindlewick\"\n"
    ".SH NAME\n${NAME} \\- ${SUMMARY}\n"
    ".SH SYNOPSIS\n${synopsis}\n"
    ".SH DESCRIPTION\n${DESCRIPTION}\n"
    ".SH ${HEADING}\n${entries}")
get_filename_component(plain ${OUT} NAME_WLE)
get_filename_component(dir ${OUT} DIRECTORY)
file(RENAME ${OUT}.tmp ${dir}/${plain})
# Debian wants the highest compression and no time stamp in the header.
execute_process(COMMAND gzip -9nf ${dir}/${plain} RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${dir}/${plain}")
endif()
