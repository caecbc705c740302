# SPDX-License-Identifier: MIT
# Writes a text file for the Windows ZIP with the line ends Windows programs expect
# (carriage return and line feed): -DTEXT=... to -DOUTPUT=....
file(READ ${TEXT} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
