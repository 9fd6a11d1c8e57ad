// Windows error codes behind the errno values the program tests.
#pragma once

// Sets errno to the value the program knows for a Windows error code and
// remembers the code, so errorText shows the Windows text for it.
void failWithWindowsError(unsigned long code);
// The same for GetLastError().
void failWithLastWindowsError();
