#pragma once

/// A request's time limit in whole milliseconds, kept within 1 ms to 60 s (anything else is
/// logged): a transfer without a limit would keep the client's destructor, which waits for it,
/// waiting without end.
long httpTimeLimitMilliseconds(double seconds);
