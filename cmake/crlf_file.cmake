# Copies the text file IN to OUT with every line ending in CR LF, whatever
# it ended with before: the line ends Notepad and the console expect.
#   cmake -DIN=file -DOUT=file -P crlf_file.cmake
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
