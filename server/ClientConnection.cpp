/*
 * Closes a client's socket and returns its slot on destruction, looks for unread bytes, and sends
 * a last answer without blocking.
 */
#include "ClientConnection.h"

#include <sys/socket.h>
#include <unistd.h>

#include "AddressSlots.h"

ClientConnection::ClientConnection(int accepted, std::string from, AddressSlots& slots)
    : socket(accepted), address(std::move(from)), slots_(slots) {}

ClientConnection::~ClientConnection() {
    shutdown(socket, SHUT_RDWR);
    close(socket);
    slots_.release(address);
}

bool ClientConnection::bytesWaiting() const {
    char byte = 0;
    // Peeking leaves the byte for the real read; a closed peer (0) and an empty socket (-1) both
    // give false.
    return recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 1;
}

void sendClosingAnswer(int socket, std::string_view status) {
    // The Content-Length of 11 is the size of the fixed body, so the two change together.
    const std::string answer = "HTTP/1.1 " + std::string(status) +
                               "\r\nContent-Type: application/json\r\nContent-Length: 11\r\n"
                               "Connection: close\r\n\r\n{\"error\":1}";
    send(socket, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}
