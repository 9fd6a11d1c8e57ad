// The time a published page says it was made.
#pragma once

// Seconds since 1970-01-01 00:00 UTC: SOURCE_DATE_EPOCH when it holds a
// plain number of seconds (so two runs of the same turn give the same
// bytes), otherwise the system's clock.
long long timeOfGeneration();
