/*
 * Opens an IPv4 stream socket to the loopback address, binding its own end first when a source
 * address is given. A failed bind or connect closes the descriptor before returning -1.
 */
#include "LoopbackConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

int connectToLocalServer(int port, const std::string& from) {
    const int connection = socket(AF_INET, SOCK_STREAM, 0);
    timeval limit{5, 0};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (!from.empty()) {
        // The port stays 0, so the kernel picks a free one and only the source address is fixed.
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        if (bind(connection, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            close(connection);
            return -1;
        }
    }
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(connection, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        close(connection);
        return -1;
    }
    return connection;
}
