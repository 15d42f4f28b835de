/*
 * Drives the command layer from outside and compares the exact texts it answers. Most tests go
 * through the fixture's call, which enters at invoke_command and then turns the GLib main loop
 * until a reply callback has filled a shared Answer. The channel tests enter one step earlier, at
 * handle_call, where a message must carry the key found in the bridge script. Tests of bundle
 * commands first place an Ota over a temporary folder into the App. Addresses that are opened land
 * in a test handler shared by the whole suite.
 */
#include "main/commands.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "main/interface_hooks.h"
#include "test_handler.h"

namespace tellimoro::app {
namespace {

// What a call came to. The flag done tells a refusal from a call that has not answered yet, since
// ok is false in both.
struct Answer {
  bool done = false;
  bool ok = false;
  std::string text;  // the JSON value, or the rejection text
};

// Both callbacks share ownership of the Answer, so a reply that comes after wait has given up
// still writes to live memory.
platform::CallReply capture(std::shared_ptr<Answer> a) {
  return {[a](const std::string& v) { *a = {true, true, v}; }, [a](const std::string& e) { *a = {true, false, e}; }};
}

// Runs the main loop until the call has answered (task answers arrive through it).
Answer wait(const std::shared_ptr<Answer>& a) {
  // The bound keeps a lost reply from hanging the suite: 100000 idle turns of 100 microseconds are
  // at least 10 seconds, after which the Answer comes back with done still false and an empty
  // text.
  for (int i = 0; i < 100000 && !a->done; ++i) {
    // FALSE makes the turn non-blocking, so the count goes on even when no event arrives. The
    // sleep is taken only when nothing was dispatched.
    if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return *a;
}

// Each test gets a new App with its own pool of two workers, so bundle state set by one test does
// not reach the next.
class Commands : public ::testing::Test {
 protected:
  // The handler has to be in place before the first test opens an address.
  static void SetUpTestSuite() { test::TestHandler::get(); }
  void SetUp() override { app.tasks = std::make_unique<platform::TaskPool>(2); }

  // Sends a command by name and waits for its answer. Arguments left out are sent as an empty
  // object, so a missing key is reported by the command's own check.
  Answer call(const std::string& name, nlohmann::json args = nlohmann::json::object()) {
    auto a = std::make_shared<Answer>();
    invoke_command(app, name, std::move(args), capture(a));
    return wait(a);
  }

  App app;
};

TEST_F(Commands, TheTwelveNamesAreKnownAndOnlyThey) {
  const std::vector<std::string> twelve = {"app_info",      "abilities",     "printers_list", "printer_write",
                                           "printer_write_network", "open_external", "ota_state",  "ota_install",
                                           "ota_next",      "ota_apply",     "ota_reset",     "ota_ready"};
  // The count closes the set: twelve distinct names are each found below, so a list of size 12 has
  // no room for another.
  ASSERT_EQ(known_commands().size(), 12u);
  for (const auto& name : twelve) {
    SCOPED_TRACE(name);
    EXPECT_NE(std::find(known_commands().begin(), known_commands().end(), name), known_commands().end());
    // A null result here differs from an unknown name: the known command answers "unavailable", an
    // unknown one "Command ... not found".
    const CommandSpec* spec = find_command(name);
    if (!spec) {
      // A module that has not registered yet: known, but not offered.
      const Answer a = call(name);
      EXPECT_FALSE(a.ok);
      EXPECT_EQ(a.text, "unavailable");
      continue;
    }
    // printers_list too: CUPS may keep it waiting, and the window's thread must not wait with it.
    const bool task = name == "printers_list" || name == "printer_write" || name == "printer_write_network" ||
                      name == "ota_install";
    // Compared in both directions, so a quick command that became a task fails here just as a slow
    // one that stopped being a task.
    EXPECT_EQ(spec->task, task);
  }
}

// Every one of the twelve through the dispatcher, with the program's own bundle state in a
// temporary folder: arguments are checked in the contract's order before any body runs.
TEST_F(Commands, EachCommandChecksItsArgumentsAndAnswers) {
  // mkdtemp writes the chosen name over the X's, so the template has to be a writable array and
  // not a string literal.
  char tmpl[] = "/tmp/tellimoro-commands-XXXXXX";
  const std::filesystem::path updates = std::filesystem::path(mkdtemp(tmpl)) / "updates";
  std::filesystem::create_directories(updates);
  ota::Notes notes;
  notes.app_code = 486179;
  app.ota = std::make_shared<ota::Ota>(updates, notes);
  // Builds the refusal for an absent key: for "ota_next" and "id" it gives "invalid args `id` for
  // command `ota_next`: command ota_next missing required key id".
  auto missing = [](const std::string& cmd, const std::string& key) {
    return "invalid args `" + key + "` for command `" + cmd + "`: command " + cmd + " missing required key " + key;
  };
  struct Case {
    std::string name;
    nlohmann::json args;
    std::string answer;  // the whole answer, or the beginning of a refusal
    bool ok;
  };
  const nlohmann::json none = nlohmann::json::object();
  // The rows share one Ota and run in order, so ota_state comes before the rows that could change
  // it. Several rows show the order of checks: with no arguments printer_write_network names host,
  // and with a null port it goes on to name data, because null counts as no port given.
  const std::vector<Case> cases = {
      {"app_info", none, R"({"name":"0.2.0","code":486179,"platform":"linux"})", true},
      {"abilities", none, R"({"level":1,"list":["ota","open-external","network-printer","system-printer"]})", true},
      {"printers_list", none, "[", true},
      {"printer_write", none, missing("printer_write", "name"), false},
      {"printer_write", {{"name", 5}, {"data", ""}}, "invalid args `name` for command `printer_write`: invalid type: integer `5`, expected a string", false},
      {"printer_write", {{"name", "Counter"}}, missing("printer_write", "data"), false},
      {"printer_write_network", none, missing("printer_write_network", "host"), false},
      {"printer_write_network", {{"host", "127.0.0.1"}, {"port", 70000}, {"data", ""}}, "invalid args `port` for command `printer_write_network`: invalid value: integer `70000`", false},
      {"printer_write_network", {{"host", "127.0.0.1"}, {"port", -1}, {"data", ""}}, "invalid args `port` for command `printer_write_network`: invalid value: integer `-1`", false},
      {"printer_write_network", {{"host", "127.0.0.1"}, {"port", "9100"}, {"data", ""}}, "invalid args `port` for command `printer_write_network`: invalid type: string \"9100\"", false},
      {"printer_write_network", {{"host", "127.0.0.1"}, {"port", nullptr}}, missing("printer_write_network", "data"), false},
      {"open_external", none, missing("open_external", "url"), false},
      {"ota_state", none, R"({"current":null,"next":null,"failed":[]})", true},
      {"ota_install", none, missing("ota_install", "version"), false},
      {"ota_install", {{"version", "1.0"}, {"sha256", 5}, {"data", ""}}, "invalid args `sha256` for command `ota_install`: invalid type: integer `5`", false},
      {"ota_next", none, missing("ota_next", "id"), false},
      {"ota_next", {{"id", nullptr}}, "invalid args `id` for command `ota_next`: invalid type: null, expected a string", false},
      {"ota_next", {{"id", "nope"}}, "not_found", false},
      {"ota_apply", {{"id", 7}}, "invalid args `id` for command `ota_apply`: invalid type: integer `7`", false},
      {"ota_reset", none, "null", true},
      {"ota_ready", none, "null", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + c.args.dump());
    const Answer a = call(c.name, c.args);
    EXPECT_EQ(a.ok, c.ok) << a.text;
    // Successful answers must match in full. The printer list is compared by its opening bracket
    // alone, since its entries depend on the machine, and refusals by their beginning.
    if (c.ok && c.answer != "[") EXPECT_EQ(a.text, c.answer);
    else EXPECT_EQ(a.text.substr(0, c.answer.size()), c.answer);
  }
  // No id given: a missing key and null are the same.
  EXPECT_EQ(call("ota_apply", none).text, call("ota_apply", {{"id", nullptr}}).text);
  // The overload with an error code does not throw, so a failed clean-up cannot fail the test.
  std::error_code ec;
  std::filesystem::remove_all(updates.parent_path(), ec);
}

TEST_F(Commands, OtherNamesAreRefusedByTheFramework) {
  // Near misses in case, white space and length, and the empty name: names are matched exactly,
  // without trimming or folding.
  for (const char* raw : {"App_Info", "app_info ", " app_info", "APP_INFO", "", "app_inf", "printer_write_networks",
                                 "ota_ready\n"}) {
    const std::string name = raw;
    SCOPED_TRACE(name);
    const Answer a = call(name);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.text, "Command " + name + " not found");
  }
}

TEST_F(Commands, GeneralCommandsAnswerTheirFixedRecords) {
  // The texts are compared as strings, so the order of the keys counts as well as their values.
  EXPECT_EQ(call("app_info").text, R"({"name":"0.2.0","code":486179,"platform":"linux"})");
  EXPECT_EQ(call("abilities").text, R"({"level":1,"list":["ota","open-external","network-printer","system-printer"]})");
  // Arguments that no parameter names are ignored, and so is an arguments value that is not an object.
  EXPECT_EQ(call("app_info", {{"x", 1}}).text, R"({"name":"0.2.0","code":486179,"platform":"linux"})");
  EXPECT_TRUE(call("abilities", nullptr).ok);
}

TEST_F(Commands, OpenExternalChecksItsArgumentAndTheAddress) {
  struct Case {
    nlohmann::json args;
    bool ok;
    std::string text;  // the answer, or a piece of the refusal
  };
  // The row with the leading tab gets past the scheme test, which skips white space, and is
  // refused by the scan for control characters, as a tab is 0x09 and the limit is 0x20. The mailto
  // row has an accepted scheme and fails on its "attach" field.
  const std::vector<Case> cases = {
      {nlohmann::json::object(), false, "invalid args `url` for command `open_external`: command open_external missing required key url"},
      {{{"url", nullptr}}, false, "invalid args `url` for command `open_external`: invalid type: null, expected a string"},
      {{{"url", 5}}, false, "invalid args `url` for command `open_external`: invalid type: integer `5`, expected a string"},
      {{{"url", {"https://a"}}}, false, "invalid args `url` for command `open_external`: invalid type: sequence"},
      {{{"url", ""}}, false, "bad_request"},
      {{{"url", "javascript:alert(1)"}}, false, "bad_request"},
      {{{"url", "file:///etc/passwd"}}, false, "bad_request"},
      {{{"url", "ftp://example.com/x"}}, false, "bad_request"},
      {{{"url", "\thttps://example.com/"}}, false, "bad_request"},
      {{{"url", "mailto:a@example.com?attach=/home/me/.ssh/id_rsa"}}, false, "bad_request"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.dump());
    const Answer a = call("open_external", c.args);
    EXPECT_EQ(a.ok, c.ok);
    EXPECT_EQ(a.text.substr(0, c.text.size()), c.text);
  }
  // The refusal texts alone would not show that nothing was opened. The handler is shared, so this
  // also needs that no earlier test has opened an address.
  EXPECT_TRUE(test::TestHandler::get().received().empty());
}

TEST_F(Commands, OpenExternalHandsTheAddressUnchangedToTheDefaultHandler) {
  // The shared handler may already hold addresses from other tests, so only those past this count
  // are compared.
  const auto before = test::TestHandler::get().received().size();
  // The shell characters in the first address must arrive as plain text. The second has leading
  // spaces and capitals: the check lower-cases a copy, and the handler gets the original.
  const std::vector<std::string> urls = {"https://example.com/a?b=1&c=$(id)", "  HTTPS://Example.com/Up",
                                         "tel:+254700000000", "mailto:shop@example.com?subject=Hi"};
  for (size_t i = 0; i < urls.size(); ++i) {
    SCOPED_TRACE(urls[i]);
    const Answer a = call("open_external", {{"url", urls[i]}});
    EXPECT_EQ(a.text, "null");
    test::TestHandler::get().wait_for(before + i + 1);  // one at a time, so that they arrive in order
  }
  const auto got = test::TestHandler::get().wait_for(before + urls.size());
  ASSERT_EQ(got.size(), before + urls.size());
  std::vector<std::string> tail(got.begin() + static_cast<long>(before), got.end());
  EXPECT_EQ(tail, urls);
}

TEST_F(Commands, OpenExternalWithoutAHandlerIsUnavailable) {
  // The test settings register no handler for sms: addresses.
  EXPECT_EQ(call("open_external", {{"url", "sms:+254700000000"}}).text, "unavailable");
}

// Tests the argument reader by itself, without a dispatcher, so refusals show up as a thrown
// ArgumentError instead of a rejected reply.
TEST(CommandArgs, NumbersAreWholeAndInRange) {
  const CommandArgs args("printer_write_network",
                         {{"ok", 9100}, {"null", nullptr}, {"big", 70000}, {"neg", -1}, {"frac", 91.5}, {"text", "9100"}});
  EXPECT_EQ(args.optional_integer("ok", 0, 65535), 9100);
  EXPECT_EQ(args.optional_integer("null", 0, 65535), std::nullopt);
  EXPECT_EQ(args.optional_integer("missing", 0, 65535), std::nullopt);
  // A fraction is not rounded and a text of digits is not converted; both are refused like a
  // number outside 0 to 65535.
  for (const char* key : {"big", "neg", "frac", "text"}) {
    SCOPED_TRACE(key);
    try {
      args.optional_integer(key, 0, 65535);
      // Reached only when the call above did not throw, which would otherwise let the test pass
      // unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const ArgumentError& e) {
      const std::string text = e.what();
      // Searching backwards from position 0 can match only at the start, so this tests a prefix.
      EXPECT_EQ(text.rfind("invalid args `" + std::string(key) + "` for command `printer_write_network`: ", 0), 0u)
          << text;
    }
  }
  // The same absent key that optional_integer reports as nothing is an error for integer.
  EXPECT_THROW(args.integer("missing", 0, 1), ArgumentError);
  EXPECT_EQ(CommandArgs("ota_apply", {{"id", nullptr}}).optional_text("id"), std::nullopt);
  EXPECT_EQ(CommandArgs("ota_apply", nlohmann::json::object()).optional_text("id"), std::nullopt);
  EXPECT_THROW(CommandArgs("ota_apply", {{"id", 3}}).optional_text("id"), ArgumentError);
}

// Uses run_command with hand-made specs, so the body can record its thread and no real printer is
// involved.
TEST_F(Commands, TasksRunOnAWorkerAndAnswerOnTheMainLoop) {
  const auto main_thread = std::this_thread::get_id();
  std::thread::id ran_on;
  CommandSpec spec{"printer_write", true, [&](App&, const CommandArgs& a) {
                     // Written on the worker before the answer is passed on, and read by the test
                     // only after wait has returned.
                     ran_on = std::this_thread::get_id();
                     return CommandOutcome::answer(a.text("name"));
                   }};
  auto a = std::make_shared<Answer>();
  std::thread::id answered_on;
  // A reply of its own instead of capture, because it must also note the thread on which the
  // callback runs.
  platform::CallReply reply{[&, a](const std::string& v) {
                              answered_on = std::this_thread::get_id();
                              *a = {true, true, v};
                            },
                            [a](const std::string& e) { *a = {true, false, e}; }};
  run_command(app, spec, {{"name", "Counter"}}, reply);
  EXPECT_EQ(wait(a).text, "\"Counter\"");
  EXPECT_NE(ran_on, main_thread);
  // Replies on this thread are what let the callbacks fill an Answer without a lock.
  EXPECT_EQ(answered_on, main_thread);

  // A task's argument errors and failures answer the same way; nothing escapes the worker.
  auto b = std::make_shared<Answer>();
  run_command(app, spec, nlohmann::json::object(), capture(b));
  EXPECT_EQ(wait(b).text, "invalid args `name` for command `printer_write`: command printer_write missing required key name");
  // The return type is spelled out because a body that only throws would otherwise be deduced as
  // void, which does not fit the spec.
  CommandSpec throws{"ota_install", true, [](App&, const CommandArgs&) -> CommandOutcome { throw std::runtime_error("boom"); }};
  auto c = std::make_shared<Answer>();
  run_command(app, throws, nlohmann::json::object(), capture(c));
  EXPECT_EQ(wait(c).text, "boom");
}

// The other tests call invoke_command, which lies behind the key check; these messages come in
// through handle_call as the page's do.
TEST_F(Commands, TheChannelAcceptsOnlyCallsThatCarryTheBridgeKey) {
  const std::string script = bridge_script();
  // 13 is the length of the searched text, from the c of const to the opening quote, so the
  // position lands on the key's first character.
  const auto at = script.find("const key = \"") + 13;
  const std::string key = script.substr(at, 32);
  // A quote among the 32 characters would mean that the key is shorter than assumed.
  ASSERT_EQ(key.find('"'), std::string::npos);

  auto answer_of = [&](const std::string& message) {
    auto a = std::make_shared<Answer>();
    handle_call(app, message, capture(a));
    return wait(a);
  };
  EXPECT_EQ(answer_of(R"({"cmd":"app_info","args":{},"key":")" + key + "\"}").text,
            R"({"name":"0.2.0","code":486179,"platform":"linux"})");
  // No key, a wrong key, the right key with one more character, JSON that is not an object, and no
  // JSON at all. The third shows that a matching beginning is not enough, and one text for all of
  // them tells the sender nothing about which check failed.
  for (const std::string& m : {std::string(R"({"cmd":"app_info","args":{}})"),
                              std::string(R"({"cmd":"app_info","args":{},"key":"0123"})"),
                              std::string(R"({"cmd":"app_info","key":)") + "\"" + key + "x\"}", std::string("null"),
                              std::string("not json")}) {
    SCOPED_TRACE(m);
    const Answer a = answer_of(m);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.text, "calls are accepted only from the interface's own pages");
  }
}

// A long text comes ahead in pieces, each appended as it is; the call that names it gets the
// joined text (read off the main thread). Pieces out of order or without the key are refused.
TEST_F(Commands, LongTextsArriveInPiecesAndAreJoinedForTheCall) {
  char tmpl[] = "/tmp/tellimoro-staged-XXXXXX";
  const std::filesystem::path updates = std::filesystem::path(mkdtemp(tmpl)) / "updates";
  std::filesystem::create_directories(updates / "b7");
  // The unnamed stream closes at the end of this statement, so the file is complete before a
  // command looks at the bundle.
  std::ofstream(updates / "b7" / "index.html") << "<!doctype html>";
  ota::Notes notes;
  notes.app_code = 486179;
  app.ota = std::make_shared<ota::Ota>(updates, notes);
  const std::string script = bridge_script();
  const std::string key = script.substr(script.find("const key = \"") + 13, 32);
  auto send = [&](const std::string& message) {
    auto a = std::make_shared<Answer>();
    handle_call(app, message, capture(a));
    return wait(a);
  };
  // Sends one piece as byte 0x01, the key, the id and the index parted by spaces, then a line feed
  // and the raw text. Text after the line feed needs no JSON escaping.
  auto piece = [&](const std::string& id, int index, const std::string& text, const std::string& k) {
    return send("\x01" + k + " " + id + " " + std::to_string(index) + "\n" + text);
  };
  auto call_with = [&](const std::string& id) {
    return send(R"({"cmd":"ota_next","args":{"id":{"\u0001staged":")" + id + R"("}},"key":")" + key + "\"}");
  };
  EXPECT_EQ(piece("p.1", 0, "b", key).text, "null");
  EXPECT_EQ(piece("p.1", 1, "7", key).text, "null");
  EXPECT_EQ(call_with("p.1").text, "null");  // "b" + "7": the bundle b7 exists
  // The answer "null" does not show which text arrived; the stored id proves that the pieces were
  // joined in order.
  EXPECT_EQ(ota::lock_ota(*app.ota)->next, "b7");
  // Taken once: naming it again is a value of the wrong type.
  EXPECT_EQ(call_with("p.1").text.rfind("invalid args `id` for command `ota_next`", 0), 0u);

  // A new id starts its own count at 0, so the pieces of p.1 have no bearing on it.
  EXPECT_EQ(piece("p.2", 0, "x", key).text, "null");
  EXPECT_EQ(piece("p.2", 2, "y", key).text, "bad_request");  // a piece missing
  EXPECT_EQ(piece("p.3", 1, "y", key).text, "bad_request");  // no first piece
  // The index would follow p.2's first piece, yet the refusal speaks of the key and not of the
  // order.
  EXPECT_EQ(piece("p.2", 1, "y", "0123").text, "calls are accepted only from the interface's own pages");
  // A right key with no id, index or line feed after it is refused in the same words as a wrong
  // key.
  EXPECT_EQ(send("\x01" + key).text, "calls are accepted only from the interface's own pages");
  std::error_code ec;
  std::filesystem::remove_all(updates.parent_path(), ec);
}

}  // namespace
}  // namespace tellimoro::app
