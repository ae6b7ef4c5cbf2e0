/*
 * Runs the real server as a child process and manages short-lived PostgreSQL databases for tests.
 * The constructor ties the child's standard output to a pipe and takes the server's address from
 * the first line printed there. stop() and killNow() end the child, collect its exit status and
 * reset pid_, so a later call, the destructor's included, does nothing. The database class works
 * through two addresses: the server's own for creating and dropping, and the new database's for
 * queries.
 */
#include "GameServerProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <pqxx/pqxx>
#include <stdexcept>
#include <thread>

namespace {

// Starting under a sanitizer can take a while.
constexpr int kStartTimeoutMs = 20000;

/// Reads the child's first line from the pipe, waiting at most the time limit.
std::string firstLine(int fd) {
    std::string line;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < giveUp) {
        pollfd ready{fd, POLLIN, 0};
        // Waits in slices of 100 ms, so the overall limit is checked again even when the child
        // prints nothing.
        if (poll(&ready, 1, 100) <= 0) {
            continue;
        }
        char buffer[256];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // End of file means the output was closed, as when the child exits early; stopping here
        // saves waiting out the whole limit.
        if (got <= 0) {
            break;
        }
        line.append(buffer, static_cast<size_t>(got));
    }
    // Without a line break find() gives npos and substr() returns all that was read, so partial
    // output still reaches the failure message.
    return line.substr(0, line.find('\n'));
}

/// This process's environment, with the server's ThreadSanitizer suppressions added.
std::vector<std::string> serverEnvironment() {
    std::vector<std::string> environment;
    std::string sanitizerOptions = "TSAN_OPTIONS=";
    for (char** variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        if (text.rfind("TSAN_OPTIONS=", 0) == 0) {
            sanitizerOptions = text;
        } else {
            environment.push_back(text);
        }
    }
    // Appending to the caller's options keeps them in force and leaves a single entry:
    // TSAN_OPTIONS=halt_on_error=1 becomes TSAN_OPTIONS=halt_on_error=1:suppressions= and the
    // path.
    environment.push_back(sanitizerOptions + ":suppressions=" + VIALORA_SERVER_TSAN_SUPPRESSIONS);
    return environment;
}

}  // namespace

std::string GameServerProcess::binary() {
    return VIALORA_SERVER_BINARY;
}

GameServerProcess::GameServerProcess(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), binary());
    // Port 0 lets the system pick a free port, which is why the address has to be read from the
    // server's output.
    for (const char* extra : {"--port", "0", "--request-key", kRequestKey}) {
        arguments.emplace_back(extra);
    }
    int out[2];
    if (pipe(out) != 0) {
        failure_ = "no pipe";
        return;
    }
    // Everything the child needs is made before fork: after it only async-signal-safe calls.
    std::vector<std::string> environment = serverEnvironment();
    std::vector<char*> argv, envp;
    // These pointers lead into the strings of arguments and environment, so neither vector may
    // change before execve. Both lists must end in a null pointer.
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execve(argv[0], argv.data(), envp.data());
        // Reached when execve fails. _exit skips the exit handlers and buffered output that the
        // child copied from the test program.
        _exit(127);
    }
    // While the parent held its own copy of the write end, the pipe would never report end of
    // file, even after the child had died.
    close(out[1]);
    const std::string line = firstLine(out[0]);
    close(out[0]);
    const std::string prefix = "listening on ";
    if (line.rfind(prefix, 0) == 0) {
        url_ = line.substr(prefix.size());
    } else {
        // pid_ stays set here, so the destructor still ends a child that runs but never announced
        // itself.
        failure_ = "the server did not start (first line: '" + line + "')";
    }
}

GameServerProcess::~GameServerProcess() {
    stop();
}

int GameServerProcess::stop() {
    if (pid_ <= 0) {
        return -1;
    }
    kill(pid_, SIGTERM);
    int status = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // With WNOHANG, 0 means the child is still running; the loop ends as soon as its status has
    // been collected.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > giveUp) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            pid_ = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    url_.clear();
    // A child ended by a signal has no exit status of its own and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void GameServerProcess::killNow() {
    if (pid_ <= 0) {
        return;
    }
    kill(pid_, SIGKILL);
    // The killed child must still be waited for, or it would remain as a zombie.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    url_.clear();
}

TestPostgresDatabase::TestPostgresDatabase() {
    const char* server = std::getenv("VIALORA_TEST_POSTGRES");
    // Unset and empty are treated alike: address_ stays empty and available() is false.
    if (!server || !*server) {
        return;
    }
    static std::atomic<int> counter{0};
    serverAddress_ = server;
    // The process number separates test programs running side by side, the counter separates
    // objects within one, as in vialora_test_4711_0.
    name_ = "vialora_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    pqxx::connection connection(serverAddress_);
    // PostgreSQL refuses CREATE DATABASE and DROP DATABASE inside a transaction block, hence the
    // nontransaction.
    pqxx::nontransaction command(connection);
    command.exec("DROP DATABASE IF EXISTS " + name_);
    command.exec("CREATE DATABASE " + name_);
    // The server's address names its maintenance database last: swap in the fresh one.
    address_ = serverAddress_.substr(0, serverAddress_.rfind('/') + 1) + name_;
}

TestPostgresDatabase::~TestPostgresDatabase() {
    if (!available()) {
        return;
    }
    try {
        pqxx::connection connection(serverAddress_);
        pqxx::nontransaction command(connection);
        // FORCE ends sessions still connected to the database, which would otherwise make the drop
        // fail.
        command.exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception&) {
        // A database left behind goes with the throwaway cluster.
    }
}

void TestPostgresDatabase::refuseConnections() const {
    pqxx::connection connection(serverAddress_);
    pqxx::nontransaction command(connection);
    // New connections are refused before the existing ones are ended; the other way round, a
    // client could reconnect in between.
    command.exec("ALTER DATABASE " + name_ + " ALLOW_CONNECTIONS false");
    command.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + name_ + "'");
}

std::vector<std::string> TestPostgresDatabase::query(const std::string& sql) const {
    pqxx::connection connection(address_);
    pqxx::nontransaction command(connection);
    std::vector<std::string> rows;
    for (const auto& row : command.exec(sql)) {
        std::string joined;
        // A row with the columns 3 and ok becomes "3|ok".
        for (pqxx::row::size_type i = 0; i < row.size(); ++i) {
            joined += (i ? "|" : "") + std::string(row[i].c_str());
        }
        rows.push_back(joined);
    }
    return rows;
}
