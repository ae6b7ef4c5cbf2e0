#pragma once

#include <string>

/// The text form of the address and port of a connection's other end.
void describePeer(int socket, std::string& ip, int& port);
/// The text form of the address and port a connection came in on.
void describeLocal(int socket, std::string& ip, int& port);
