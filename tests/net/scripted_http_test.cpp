// The scripted transport: answers in order, callbacks only from Poll, the built-in transport
// when nothing is installed.
#include <gtest/gtest.h>

#include "platform/net/http.h"
#include "platform/net/scripted_http.h"

namespace {

// Drives the scripted transport by hand, both through net::Get and net::Fetch once it is installed
// and by calling it directly. A request is recorded and waits; ReplyOldest or Reply attaches an
// answer to it, and a later Poll delivers that answer to the callback or to the object Fetch
// returned. The tests check between these steps that nothing arrives before Poll and that an
// answer without a waiting request is turned away.
TEST(ScriptedHttp, AnswersOldestFirstAndOnlyWhenPolled) {
    net::ScriptedHttp http;
    net::SetCurrent(&http);
    std::vector<std::string> seen;
    auto record = [&seen](const char* who) {
        return [&seen, who](bool ok, const std::string& body, const std::string& error) {
            seen.push_back(std::string(who) + (ok ? ":ok:" + body : ":fail:" + error));
        };
    };
    net::Get("http://a", record("a"));
    net::Get("http://b", record("b"));
    auto pending = net::Fetch("http://c");
    EXPECT_EQ(http.TakeSent(), (std::vector<std::string>{"http://a", "http://b", "http://c"}));
    // TakeSent empties the list it returns, but the three requests still wait for their answers.
    EXPECT_TRUE(http.TakeSent().empty());

    EXPECT_TRUE(http.ReplyOldest(false, "timeout"));
    EXPECT_TRUE(seen.empty());
    http.Poll();
    EXPECT_EQ(seen, (std::vector<std::string>{"a:fail:timeout"}));
    EXPECT_TRUE(http.ReplyOldest(true, "body b"));
    EXPECT_TRUE(http.ReplyOldest(true, "body c"));
    EXPECT_FALSE(http.ReplyOldest(true, "nobody"));
    EXPECT_FALSE(pending->done);
    http.Poll();
    EXPECT_EQ(seen.back(), "b:ok:body b");
    EXPECT_TRUE(pending->done && pending->ok);
    EXPECT_EQ(pending->body, "body c");
    EXPECT_EQ(http.pendingCount(), 0u);
    // The transport is a local of this test, so it is uninstalled before it goes out of scope.
    net::SetCurrent(nullptr);
}

TEST(ScriptedHttp, ACallbackMaySendTheNextRequest) {
    net::ScriptedHttp http;
    int retries = 0;
    std::function<void(bool, const std::string&, const std::string&)> retry;
    retry = [&](bool ok, const std::string&, const std::string&) {
        // Failures 1 and 2 send again, and failure 3 stops. With the first Get that makes three
        // requests.
        if (!ok && ++retries < 3) http.Get("http://board/pipe", retry);
    };
    http.Get("http://board/pipe", retry);
    // Two rounds more than needed: they find nothing waiting, so retries must stay at 3.
    for (int i = 0; i < 5; ++i) {
        http.ReplyOldest(false, "offline");
        http.Poll();
    }
    EXPECT_EQ(retries, 3);
    EXPECT_EQ(http.TakeSent().size(), 3u);
}

// A replay answers the requests by their number, in the order the recorded run got the answers.
TEST(ScriptedHttp, RepliesByNumberInAnyOrderAndEachOnce) {
    net::ScriptedHttp http;
    std::vector<std::string> seen;
    for (const char* who : {"a", "b", "c"})
        http.Get(std::string("http://") + who, [&seen, who](bool ok, const std::string& body,
                                                            const std::string& error) {
            seen.push_back(std::string(who) + (ok ? ":ok:" : ":fail:") + body + "|" + error);
        });
    EXPECT_TRUE(http.Reply(2, false, "<h1>gone</h1>", "HTTP/1.1 404"));
    EXPECT_TRUE(http.Reply(0, true, "first", ""));
    EXPECT_FALSE(http.Reply(2, true, "again", ""));  // it has its answer
    EXPECT_FALSE(http.Reply(3, true, "never sent", ""));
    http.Poll();
    EXPECT_EQ(seen, (std::vector<std::string>{"c:fail:<h1>gone</h1>|HTTP/1.1 404", "a:ok:first|"}));
    EXPECT_EQ(http.waitingCount(), 1u);  // b stays pending
}

}  // namespace
