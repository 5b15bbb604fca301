# Writes a text file as Notepad on any Windows reads it: the parts one after the other with a
# blank line between them, CR LF line ends, and for text that is not ASCII the UTF-8 byte order
# mark (without it older Notepads take the bytes for the system's code page).
#   cmake -DOUT=<file> -DPARTS=<file;...> [-DBOM=ON] [-DUNWRAP=ON] -P windows_text.cmake
# UNWRAP joins the lines of each paragraph, for a window that wraps the text itself.
set(text "")
foreach(part IN LISTS PARTS)
  file(READ ${part} content)
  string(REPLACE "\r" "" content "${content}")
  string(REGEX REPLACE "\n+$" "" content "${content}")
  if(UNWRAP)
    # A paragraph break kept aside as a control character no text file of ours holds.
    string(ASCII 1 paragraph_break)
    string(REPLACE "\n\n" "${paragraph_break}" content "${content}")
    string(REPLACE "\n" " " content "${content}")
    string(REPLACE "${paragraph_break}" "\n\n" content "${content}")
  endif()
  if(text)
    string(APPEND text "\n\n")
  endif()
  string(APPEND text "${content}")
endforeach()
string(APPEND text "\n")
string(REPLACE "\n" "\r\n" text "${text}")
if(BOM)
  string(ASCII 239 187 191 bom)
  set(text "${bom}${text}")
endif()
file(WRITE ${OUT} "${text}")
