#pragma once
// The reply time in the output of Linux's ping (iputils), as in
//     64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.045 ms
// The time is a decimal number of milliseconds, rounded up to whole milliseconds and at least 1,
// so that any reply counts as a reply.
#include <string_view>

namespace natalium {

// The reply time in whole milliseconds (> 0); -2 when the output holds no reply line (a
// time-out, an unreachable host, an unknown name); 0 when the reply's time cannot be read.
int PingReplyMilliseconds(std::string_view output);

} // namespace natalium
