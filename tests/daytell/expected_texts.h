// The help and version texts as the user must see them, written out by hand.
#pragma once

namespace daytell_test {

inline constexpr char kHelp[] =
    "DAYTELL <options> or <-options> or </options>\n"
    "redirect stdout as desired\n"
    "d   report (D)ate only\n"
    "t   report (T)ime only\n"
    "s   report (S)econds (only if time is enabled)\n"
    "l   Report date in (L)ong format  (September 10, 1986)\n"
    "n   Include the (N)ame of the weekday, if -l format\n"
    "m   report time in (M)ilitary format (else, 12 hour format with AM/PM)\n"
    "e   report date in (E)uropean format  (DD/MM/YY)\n"
    "r   for time and date reporting, (R)everse order to time first\n"
    "    No options is the same as -dt:  MM/DD/YY hh:mm\n"
    "v   Version number and copyright message\n"
    "?   This help message\n";

inline constexpr char kVersion[] =
    "DAYTELL Version 1.11\n"
    "DAYTELL ? for usage message\n"
    "Free software: you may copy and share this program as you wish.\n\a";

}  // namespace daytell_test
