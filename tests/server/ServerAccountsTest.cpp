// Players' accounts through HTTP on both storages: creating a player, friends by code, a second
// device by link code, and every way a signed request is refused.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <set>
#include <thread>

#include "AccountRequests.h"
#include "KeptAliveConnection.h"
#include "LoopbackConnection.h"

namespace {

// The class adds nothing but a name of its own, which keeps these tests in a suite apart from
// others built on the same fixture.
class ServerAccounts : public AccountFixture {};

TEST_P(ServerAccounts, ACreatedPlayerHasAnIdASecretAndAFriendCode) {
    // The outer spaces are dropped and the inner one is kept.
    const DeviceAccount ann = create("  Ann Lee ");
    EXPECT_EQ(ann.name, "Ann Lee");
    EXPECT_EQ(ann.playerId.size(), 15u);
    EXPECT_NE(ann.playerId[0], '0');
    // Credentials are numbered within a player: the creating device gets 1, and a device linked
    // later gets 2.
    EXPECT_EQ(ann.credential, "1");
    EXPECT_EQ(ann.secret.size(), 64u);
    EXPECT_EQ(ann.secret.find_first_not_of("0123456789abcdef"), std::string::npos);
    // An ASSERT, because the next line reads the fifth character and needs the code to be that
    // long.
    ASSERT_EQ(ann.friendCode.size(), 9u);
    EXPECT_EQ(ann.friendCode[4], '-');
    // The alphabet has 31 characters and leaves out 0, 1, I, L and O, which are easily confused;
    // the dash only separates the two halves.
    EXPECT_EQ(ann.friendCode.find_first_not_of("23456789ABCDEFGHJKMNPQRSTUVWXYZ-"), std::string::npos);

    const Json::Value info = parsedJson(accountPost(ann, "account-info.php").body);
    EXPECT_EQ(info["error"].asInt(), 0);
    EXPECT_EQ(info["player_id"].asString(), ann.playerId);
    EXPECT_EQ(info["name"].asString(), "Ann Lee");
    EXPECT_EQ(info["friend_code"].asString(), ann.friendCode);
    EXPECT_TRUE(info["secret"].isNull()) << "the secret leaves the server only once";
    // The name is the one the player's friends see on the game's notifications.
    EXPECT_EQ(rows("SELECT first_name, last_name FROM player WHERE login = '" + ann.playerId + "'"),
              std::vector<std::string>{"Ann Lee|"});
}

TEST_P(ServerAccounts, DisplayNamesKeepTheRule) {
    // The length is counted in code points after trimming, from 2 to 20, not in bytes. The four
    // Cyrillic letters take eight bytes but count as four, so with " 20 characters!!" the name
    // comes to exactly 20 and passes, while one more exclamation mark is too many. Three spaces on
    // either side of "A" leave one character, too few. Angle brackets, a tab, an emoji and an at
    // sign are refused whatever the length.
    const struct {
        const char* name;
        const char* stored;  ///< nullptr: refused
    } cases[] = {
        {"Jo", "Jo"},
        {"  Ann  ", "Ann"},
        {"Zo\xc3\xab O'Neil-Smith (2)", "Zo\xc3\xab O'Neil-Smith (2)"},
        {"\xe6\x9d\x8e\xe5\xb0\x8f\xe9\xbe\x99",
         "\xe6\x9d\x8e\xe5\xb0\x8f\xe9\xbe\x99"},  // three Han letters
        {"Bob & Co. _!?,", "Bob & Co. _!?,"},
        {"\xd0\x90\xd0\xbd\xd0\xbd\xd0\xb0 21 characters!!!", nullptr},  // 21 code points
        {"\xd0\x90\xd0\xbd\xd0\xbd\xd0\xb0 20 characters!!",
         "\xd0\x90\xd0\xbd\xd0\xbd\xd0\xb0 20 characters!!"},
        {"A", nullptr},
        {"   A   ", nullptr},
        {"", nullptr},
        {"<b>Ann</b>", nullptr},
        {"Ann\tLee", nullptr},
        {"Ann \xf0\x9f\x98\x80", nullptr},  // an emoji
        {"ann@example.com", nullptr},
    };
    // Six of the names create an account, which stays below the ten an address may create in an
    // hour. Adding more than four accepted names would bring a 429 instead of the expected answer.
    for (const auto& c : cases) {
        const ServerAnswer answer =
            postForm(server->url() + "account-create.php", {{"name", c.name}, {"device_id", "names"}});
        if (c.stored) {
            EXPECT_EQ(errorOf(answer), 0) << c.name;
            EXPECT_EQ(parsedJson(answer.body)["name"].asString(), c.stored) << c.name;
        } else {
            EXPECT_EQ(answer.status, 400) << c.name;
            EXPECT_EQ(errorOf(answer), 8) << c.name;
        }
    }
}

TEST_P(ServerAccounts, FriendsAskAcceptListBothWaysAndPart) {
    const DeviceAccount ann = create("Ann");
    const DeviceAccount bob = create("Bob");
    std::string typed = bob.friendCode;
    // A player may type the code without its dash and in small letters: "ABCD-EFGH" becomes
    // "abcdefgh" and must still find Bob.
    typed.erase(4, 1);
    std::transform(typed.begin(), typed.end(), typed.begin(), ::tolower);

    const Json::Value added = parsedJson(accountPost(ann, "friend-add.php", {{"code", typed}}).body);
    EXPECT_EQ(added["error"].asInt(), 0);
    EXPECT_EQ(added["state"].asString(), "pending");
    EXPECT_EQ(added["friend"]["id"].asString(), bob.playerId);
    EXPECT_EQ(added["friend"]["name"].asString(), "Bob");
    // One request shows on both sides, as outgoing for the asker and as incoming for the asked.
    EXPECT_EQ(listed(ann, "outgoing"), std::vector<std::string>{entry(bob)});
    EXPECT_EQ(listed(bob, "incoming"), std::vector<std::string>{entry(ann)});
    EXPECT_TRUE(listed(ann, "friends").empty());

    EXPECT_EQ(errorOf(accountPost(ann, "friend-accept.php", {{"friend_id", bob.playerId}})), 9)
        << "only the asked player accepts";
    EXPECT_EQ(errorOf(accountPost(bob, "friend-accept.php", {{"friend_id", ann.playerId}})), 0);
    // Accepting moves the pair into both players' friends and clears the outgoing and incoming
    // entries, so no one stands in two lists.
    EXPECT_EQ(listed(ann, "friends"), std::vector<std::string>{entry(bob)});
    EXPECT_EQ(listed(bob, "friends"), std::vector<std::string>{entry(ann)});
    EXPECT_TRUE(listed(ann, "outgoing").empty());
    EXPECT_TRUE(listed(bob, "incoming").empty());
    // Adding someone who is already a friend is no error; the answer just reports the state.
    EXPECT_EQ(
        parsedJson(accountPost(bob, "friend-add.php", {{"code", ann.friendCode}}).body)["state"].asString(),
        "friends");

    // Either friend can end it, not only the one who asked, and it ends for both. Doing it again
    // gives error 9, as nothing is left to remove.
    EXPECT_EQ(errorOf(accountPost(bob, "friend-remove.php", {{"friend_id", ann.playerId}})), 0);
    EXPECT_TRUE(listed(ann, "friends").empty());
    EXPECT_TRUE(listed(bob, "friends").empty());
    EXPECT_EQ(errorOf(accountPost(bob, "friend-remove.php", {{"friend_id", ann.playerId}})), 9);

    // Two players who each ask the other are friends at the second asking; a request can be
    // declined or taken back.
    const DeviceAccount cid = create("Cid");
    EXPECT_EQ(
        parsedJson(accountPost(cid, "friend-add.php", {{"code", ann.friendCode}}).body)["state"].asString(),
        "pending");
    // Ann's asking meets the request waiting from Cid, so it counts as accepting and no
    // friend-accept follows.
    EXPECT_EQ(
        parsedJson(accountPost(ann, "friend-add.php", {{"code", cid.friendCode}}).body)["state"].asString(),
        "friends");
    EXPECT_EQ(listed(cid, "friends"), std::vector<std::string>{entry(ann)});
    EXPECT_EQ(errorOf(accountPost(bob, "friend-add.php", {{"code", cid.friendCode}})), 0);
    // The script that ends a friendship also declines a request. Only the pair named is touched,
    // so Cid and Ann remain friends.
    EXPECT_EQ(errorOf(accountPost(cid, "friend-remove.php", {{"friend_id", bob.playerId}})), 0);
    EXPECT_TRUE(listed(bob, "outgoing").empty());
    EXPECT_EQ(listed(cid, "friends"), std::vector<std::string>{entry(ann)});
}

TEST_P(ServerAccounts, ALinkCodeSignsAnotherDeviceInAsTheSamePlayer) {
    const DeviceAccount phone = create("Ann", "phone");
    const Json::Value link = parsedJson(accountPost(phone, "link-code-create.php").body);
    ASSERT_EQ(link["error"].asInt(), 0);
    // The lifetime is given in seconds, so a code lasts ten minutes.
    EXPECT_EQ(link["expires_in"].asInt(), 600);
    const std::string code = link["code"].asString();
    ASSERT_EQ(code.size(), 9u);

    // This request carries no signature, because the tablet has no secret yet; the code alone says
    // which player it joins.
    const ServerAnswer redeemed = post("link-code-redeem.php", {{"code", code}, {"device_id", "tablet"}});
    ASSERT_EQ(errorOf(redeemed), 0) << redeemed.body;
    // The answer has the same members as that of account-create.php, so the same reader serves
    // both.
    const DeviceAccount tablet = accountOf(redeemed);
    EXPECT_EQ(tablet.playerId, phone.playerId);
    EXPECT_EQ(tablet.credential, "2");
    // Each device signs with a secret of its own, which is what lets one be signed out while the
    // other carries on.
    EXPECT_NE(tablet.secret, phone.secret);
    EXPECT_EQ(tablet.friendCode, phone.friendCode);
    EXPECT_EQ(tablet.name, "Ann");

    // The cloud save written on one device is read on the other.
    const std::string document = "{\"levels\":{\"3\":{\"score\":900,\"stars\":1,\"time\":41.0}}}\n";
    EXPECT_EQ(errorOf(accountPost(phone, "user-update.php",
                                  {{"id", phone.playerId},
                                   {"level", "3"},
                                   {"data", document},
                                   {"data_hash", CCCrypto::MD5(document)},
                                   {"current_data_hash", ""}})),
              0);
    // The phone saved under credential 1 and the tablet reads under credential 2: the document
    // belongs to the player, not to the device.
    EXPECT_EQ(accountGet(tablet, "user-data.php", {{"id", tablet.playerId}}).body, document);

    // Signing out ends one device's credential only.
    EXPECT_EQ(errorOf(accountPost(tablet, "account-sign-out.php")), 0);
    EXPECT_EQ(errorOf(accountPost(tablet, "account-info.php")), 2);
    EXPECT_EQ(errorOf(accountPost(phone, "account-info.php")), 0);
}

// Devices racing for link codes: each code lets in one device, and the devices let in get
// credentials of their own.
TEST_P(ServerAccounts, EachLinkCodeLetsInOneDeviceWhenManyRace) {
    const DeviceAccount phone = create("Ann", "phone");
    std::vector<std::string> codes;
    for (int i = 0; i < 6; ++i) {
        codes.push_back(parsedJson(accountPost(phone, "link-code-create.php").body)["code"].asString());
    }
    // The vector gets its full size before the threads start. Each thread then writes only its own
    // element, so no lock is needed, but the vector must not grow while they run.
    std::vector<ServerAnswer> answers(codes.size() * 2);
    std::vector<std::thread> devices;
    for (size_t i = 0; i < answers.size(); ++i) {
        // The index is captured by value, since the loop changes it while the threads run.
        // Dividing it by two gives each code to two neighbours: devices 0 and 1 race for the first
        // code, 10 and 11 for the sixth.
        devices.emplace_back([&, i] {
            answers[i] = post("link-code-redeem.php",
                              {{"code", codes[i / 2]}, {"device_id", "device " + std::to_string(i)}});
        });
    }
    for (std::thread& device : devices) {
        device.join();
    }
    std::set<std::string> credentials;
    for (size_t i = 0; i < answers.size(); i += 2) {
        const int first = errorOf(answers[i]);
        const int second = errorOf(answers[i + 1]);
        // Either device may win, but exactly one does; the loser gets error 6, the same as for a
        // code that never existed.
        EXPECT_TRUE((first == 0 && second == 6) || (first == 6 && second == 0)) << first << " " << second;
        // The winner's answer is the one that carries a credential, so it is picked by which of
        // the two succeeded.
        credentials.insert(accountOf(answers[first == 0 ? i : i + 1]).credential);
    }
    // The phone holds 1, so the six winners must have 2 to 7. Two devices given the same number
    // would leave the set one short.
    EXPECT_EQ(credentials, (std::set<std::string>{"2", "3", "4", "5", "6", "7"}));
}

// The request is a function rather than a finished answer, so it is signed and sent only when the
// loop reaches it, and a failure can be matched to its case.
struct SignedRefusal {
    const char* what;
    std::function<ServerAnswer()> send;
    long status;
    int error;
};

TEST_P(ServerAccounts, SignedRequestsAndCodesAreRefusedWithTheirCodes) {
    const DeviceAccount ann = create("Ann");
    const DeviceAccount bob = create("Bob");
    // This player's only device signs out at once. It serves as the revoked credential, while its
    // player id and friend code are still used in other cases.
    const DeviceAccount gone = create("Gone");
    ASSERT_EQ(errorOf(accountPost(gone, "account-sign-out.php")), 0);
    const auto linkCode = [&] {
        return parsedJson(accountPost(ann, "link-code-create.php").body)["code"].asString();
    };
    const std::string used = linkCode();
    ASSERT_EQ(errorOf(post("link-code-redeem.php", {{"code", used}, {"device_id", "second"}})), 0);
    const std::string expired = linkCode();
    // Moving the expiry into the past saves waiting ten minutes. The table stores the code without
    // its dash, so "ABCD-EFGH" is looked up as "ABCDEFGH".
    rows("UPDATE link_code SET expires = 1000 WHERE code = '" + expired.substr(0, 4) + expired.substr(5) +
         "'");
    // The request is sent once here and must succeed, so that the case below is refused for its
    // spent nonce and nothing else.
    const Fields replayed = signedFields(ann, "POST", "friend-list.php", {});
    ASSERT_EQ(errorOf(post("friend-list.php", replayed)), 0);
    // The old time is signed like any other, so the signature matches and the answer is error 3,
    // not 2.
    const std::string stale = std::to_string(std::time(nullptr) - 601);

    // Wrong secrets, altered fields and revoked or unknown credentials share error 2, and wrong,
    // expired and used codes share error 6, so the answer does not tell the sender which it was.
    // Errors 3 and 10 are for requests whose signature is right but whose time or nonce is not.
    const std::vector<SignedRefusal> refusals = {
        {"another player's secret",
         [&] {
             // Both players' first devices have credential 1, so the forged request names a
             // credential that exists and differs from a real one only in the secret.
             DeviceAccount forger = bob;
             forger.playerId = ann.playerId;
             return accountPost(forger, "account-info.php");
         },
         403, 2},
        {"a stale time",
         [&] { return post("account-info.php", signedFields(ann, "POST", "account-info.php", {}, stale)); },
         403, 3},
        {"a field changed after signing",
         [&] {
             Fields fields = signedFields(ann, "POST", "friend-add.php", {{"code", bob.friendCode}});
             // The new value is another player's real code, so without the signature the request
             // would go through to the wrong person.
             fields["code"] = gone.friendCode;
             return post("friend-add.php", fields);
         },
         403, 2},
        {"a field added after signing",
         [&] {
             Fields fields = signedFields(ann, "POST", "friend-list.php", {});
             // An unknown field is covered too: the signature is over the whole set of fields, not
             // over a fixed list of names.
             fields["extra"] = "1";
             return post("friend-list.php", fields);
         },
         403, 2},
        {"a signature for another script",
         [&] { return post("account-info.php", signedFields(ann, "POST", "friend-list.php", {})); }, 403, 2},
        {"a signature for another method",
         [&] { return post("account-info.php", signedFields(ann, "GET", "account-info.php", {})); }, 403, 2},
        {"a replayed nonce", [&] { return post("friend-list.php", replayed); }, 403, 10},
        {"a revoked credential", [&] { return accountPost(gone, "account-info.php"); }, 403, 2},
        {"a credential the player does not have",
         [&] {
             DeviceAccount other = ann;
             // Ann has only credentials 1 and 2 at this point, the second from the link code
             // redeemed above.
             other.credential = "7";
             return accountPost(other, "account-info.php");
         },
         403, 2},
        {"no nonce",
         [&] {
             Fields fields = signedFields(ann, "POST", "account-info.php", {});
             // Taking the nonce out also spoils the signature, yet the answer is 400 with error 1:
             // a missing field is noticed before the signature is judged.
             fields.erase("nonce");
             return post("account-info.php", fields);
         },
         400, 1},
        {"a wrong link code",
         [&] {
             return post("link-code-redeem.php", {{"code", "2345-6789"}, {"device_id", "x"}});
         },
         404, 6},
        {"an expired link code",
         [&] {
             return post("link-code-redeem.php", {{"code", expired}, {"device_id", "x"}});
         },
         404, 6},
        {"a used link code",
         [&] {
             return post("link-code-redeem.php", {{"code", used}, {"device_id", "x"}});
         },
         404, 6},
        {"a wrong friend code",
         [&] {
             return accountPost(ann, "friend-add.php", {{"code", "2345-6789"}});
         },
         404, 6},
        {"a friend code of look-alikes",
         [&] {
             // O, 0, I, 1 and L do not occur in the codes' alphabet. Such a code counts as not
             // found, not as a malformed request.
             return accountPost(ann, "friend-add.php", {{"code", "O0I1-L234"}});
         },
         404, 6},
        {"accepting a player who did not ask",
         [&] {
             return accountPost(ann, "friend-accept.php", {{"friend_id", gone.playerId}});
         },
         403, 9},
        {"adding yourself",
         [&] {
             return accountPost(ann, "friend-add.php", {{"code", ann.friendCode}});
         },
         403, 9},
        {"a friend id that is not an id",
         [&] {
             // Text that cannot be a player id is a malformed request with error 1, unlike a real
             // id without a friendship, which gives error 9.
             return accountPost(ann, "friend-remove.php", {{"friend_id", "Bob"}});
         },
         400, 1},
    };
    for (const SignedRefusal& refusal : refusals) {
        const ServerAnswer answer = refusal.send();
        EXPECT_EQ(answer.status, refusal.status) << refusal.what << ": " << answer.body;
        EXPECT_EQ(errorOf(answer), refusal.error) << refusal.what << ": " << answer.body;
    }
    // None of the refused friend-add requests, the altered one included, left a pending request
    // behind.
    EXPECT_TRUE(listed(ann, "outgoing").empty());
    EXPECT_TRUE(listed(bob, "incoming").empty());
}

/// A urlencoded POST of the fields on a kept-alive connection.
std::string urlEncodedPost(const std::string& script, const std::map<std::string, std::string>& fields) {
    // The length is that of the encoded body, since the server relies on it to find where this
    // request ends and the next one starts on the same connection.
    const std::string body = queryString({fields.begin(), fields.end()});
    return "POST /" + script +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
           "application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST_P(ServerAccounts, GuessingFriendCodesIsCutOffWithNoneFound) {
    const DeviceAccount guesser = create("Guesser");
    for (const char* name : {"Ann", "Bob", "Cid", "Dee", "Eve"}) {
        create(name);
    }
    // The port is the number after the URL's last colon; stoi stops at the slash behind it. One
    // connection carries all ten thousand requests, which spares a new one for each guess.
    KeptAliveConnection connection(std::stoi(server->url().substr(server->url().rfind(':') + 1)));
    // A fixed seed makes every run try the same codes, so a failure can be repeated.
    std::mt19937 random(12345);
    const std::string alphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
    std::map<std::string, int> answers;
    // Eight characters out of 31 give about 850 billion codes, so a hit among the guesses looked
    // up is next to impossible. The guesser signs every request properly, so only the limit can
    // stop it.
    for (int i = 0; i < 10'000; ++i) {
        std::string code;
        for (int c = 0; c < 8; ++c) {
            code += alphabet[random() % alphabet.size()];
        }
        const std::string answer = connection.exchange(urlEncodedPost(
            "friend-add.php", signedFields(guesser, "POST", "friend-add.php", {{"code", code}})));
        ++answers[answer.substr(0, answer.find(' ', 9))];
        // The first twenty guesses, 0 to 19, are really looked up and get 404. From the
        // twenty-first on the answer has to be 429.
        if (i < 20) {
            EXPECT_EQ(answer, "HTTP/1.1 404 Not Found\n{\"error\":6}") << "guess " << i;
        } else if (answer != "HTTP/1.1 429 Too Many Requests\n{\"error\":7}") {
            ADD_FAILURE() << "guess " << i << ": " << answer;
            // One wrong answer is enough to report; going on could print thousands of the same
            // failure.
            break;
        }
    }
    EXPECT_TRUE(listed(guesser, "outgoing").empty());
    // The limit holds for the address: another player there is cut off too, and even a right
    // code waits for the hour to pass.
    const DeviceAccount other = create("Other");
    EXPECT_EQ(errorOf(accountPost(other, "friend-add.php", {{"code", guesser.friendCode}})), 7);
}

/// The status line and body of one request sent from a loopback address of its own.
std::string exchangeFrom(int port, const std::string& address, const std::string& request) {
    const int connection = connectToLocalServer(port, address);
    // An empty answer equals none of the expected ones, so a failed connection shows up as a
    // failed comparison in the test.
    if (connection < 0) {
        return "";
    }
    // The header goes in right behind the request line, whose line end the first part keeps. It
    // makes the server close the connection after answering; otherwise the loop below would wait
    // for more on a connection kept open.
    const std::string closing = request.substr(0, request.find("\r\n") + 2) + "Connection: close\r\n" +
                                request.substr(request.find("\r\n") + 2);
    (void)::send(connection, closing.data(), closing.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[4096];
    // Reading ends when the server closes, where recv gives 0, or on an error, where it is
    // negative.
    for (ssize_t got; (got = ::recv(connection, buffer, sizeof buffer, 0)) > 0;) {
        answer.append(buffer, static_cast<size_t>(got));
    }
    ::close(connection);
    const size_t statusEnd = answer.find("\r\n");
    const size_t bodyStart = answer.find("\r\n\r\n");
    // The headers between the status line and the body are dropped, leaving text such as "HTTP/1.1
    // 404 Not Found", a newline and the JSON. An answer without its blank line is returned as it
    // came, so the failure message shows it.
    return statusEnd == std::string::npos || bodyStart == std::string::npos
               ? answer
               : answer.substr(0, statusEnd) + "\n" + answer.substr(bodyStart + 4);
}

TEST_P(ServerAccounts, GuessingLinkCodesIsCutOffPerAddressAndPerDevice) {
    const int port = std::stoi(server->url().substr(server->url().rfind(':') + 1));
    // The request is unsigned, so the sender's address and the device id are all that tells one
    // guesser from another.
    const auto guess = [&](const std::string& address, const std::string& device) {
        return exchangeFrom(
            port, address,
            urlEncodedPost("link-code-redeem.php", {{"code", "ZZZZ-ZZZZ"}, {"device_id", device}}));
    };
    const std::string wrong = "HTTP/1.1 404 Not Found\n{\"error\":6}";
    const std::string cutOff = "HTTP/1.1 429 Too Many Requests\n{\"error\":7}";
    // Two device names take turns, ten guesses each, so neither comes near the limit of twenty for
    // a device. Only the address reaches it.
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(guess("127.0.0.2", "device " + std::to_string(i % 2)), wrong) << "guess " << i;
    }
    // A new device name changes nothing, which shows that the address is what was cut off.
    EXPECT_EQ(guess("127.0.0.2", "a device never seen"), cutOff) << "per address";
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(guess("127.0.0." + std::to_string(10 + i), "one device"), wrong) << "guess " << i;
    }
    // This address has not guessed before, so the refusal can only come from the device; the next
    // line shows another device still being answered from it.
    EXPECT_EQ(guess("127.0.0.3", "one device"), cutOff) << "per device";
    EXPECT_EQ(guess("127.0.0.3", "another device"), wrong);
    EXPECT_EQ(errorOf(post("account-create.php", {{"name", "Someone"}, {"device_id", "d"}})), 0)
        << "guesses do not cost the address its accounts";
}

TEST_P(ServerAccounts, AnAddressCreatesTenAccountsAnHour) {
    // The helper expects success each time, so a limit set below ten already fails here.
    for (int i = 0; i < 10; ++i) {
        create("Player " + std::to_string(i));
    }
    // Sent directly, because create would record the expected refusal as a failure.
    const ServerAnswer eleventh = post("account-create.php", {{"name", "Eleven"}, {"device_id", "d"}});
    EXPECT_EQ(eleventh.status, 429);
    EXPECT_EQ(errorOf(eleventh), 7);
}

INSTANTIATE_TEST_SUITE_P(Storage, ServerAccounts, ::testing::Values("sqlite", "postgresql"), backendName);

}  // namespace
