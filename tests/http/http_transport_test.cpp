#include "http/http_transport.h"

#include <dlfcn.h>
#include <netdb.h>

#include <future>

#include "fetching.h"
#include "interfaces.h"

// In front of the C library's: nobody ever answers for "silent.test".
extern "C" __attribute__((visibility("default"))) int getaddrinfo(const char* name, const char* service,
                                                                  const addrinfo* hints, addrinfo** found) {
  while (name && std::string_view(name) == "silent.test")
    ::pause();
  static const auto real = reinterpret_cast<decltype(&getaddrinfo)>(dlsym(RTLD_NEXT, "getaddrinfo"));
  return real(name, service, hints, found);
}

namespace fleetor {
namespace {

using namespace std::chrono_literals;

// The header lines of a request in order, and what stands before and after them.
struct Wire {
  std::string line;
  std::vector<std::string> headers;
  std::string body;

  explicit Wire(const std::string& bytes) {
    const auto head = bytes.find("\r\n\r\n");
    body = bytes.substr(head + 4);
    std::size_t from = bytes.find("\r\n");
    line = bytes.substr(0, from);
    while (from < head) {
      const auto to = bytes.find("\r\n", from + 2);
      headers.push_back(bytes.substr(from + 2, to - from - 2));
      from = to;
    }
  }
};

TEST(HttpTransport, PutsARequestOnTheWireToTheLetter) {
  RawServer server(always(answer("[]")));
  HttpTransport transport;
  const HttpReply reply =
      fetch(transport, post(server.url("/token?grant_type=password"), "password=a%26b&uid=X"));
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.error, 0);
  EXPECT_EQ(reply.body, "[]");
  EXPECT_EQ(reply.contentType, "text/json; charset=utf-8");

  const Wire wire(server.requests().at(0));
  EXPECT_EQ(wire.line, "POST /token?grant_type=password HTTP/1.1");
  EXPECT_EQ(wire.body, "password=a%26b&uid=X");
  EXPECT_THAT(wire.headers,
              UnorderedElementsAre("Host: " + server.url("").substr(7),
                                   "Content-type: application/x-www-form-urlencoded; charset=utf-8",
                                   "Authorization: Bearer secret", "Content-Length: 20",
                                   "User-Agent: Fleetor", "Accept-Encoding: gzip, deflate"));
}

TEST(HttpTransport, SendsBodiesOfEveryKindAndNoneWhereThereIsNone) {
  RawServer server(always(answer("{}")));
  HttpTransport transport;
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"GET", std::nullopt},
      {"DELETE", std::nullopt},
      {"POST", ""},
      {"POST", std::nullopt},
      {"PUT", std::string("{\"a\":\"\0\xC3\xA9\"}", 11)},
      {"POST", std::string(3'000'000, 'x')}};
  for (const auto& [method, body] : cases) {
    EXPECT_EQ(fetch(transport, requestOf(method, server.url("/x"), body)).status, 200);
    const Wire wire(server.requests().back());
    EXPECT_EQ(wire.line, std::string(method) + " /x HTTP/1.1");
    EXPECT_TRUE(wire.body == body.value_or("")) << method;
    const std::string length = "Content-Length: " + std::to_string(wire.body.size());
    const bool hasLength = *method == 'P';
    EXPECT_EQ(std::ranges::count(wire.headers, length), hasLength) << method;
    EXPECT_THAT(wire.headers,
                Each(Not(AnyOf(StartsWith(hasLength ? "Content-Type" : "Content-"), StartsWith("Expect")))))
        << method;
  }
}

TEST(HttpTransport, KeepsTheSpellingOfAUrl) {
  RawServer server(always(answer("{}")));
  HttpTransport transport;
  const std::pair<const char*, const char*> cases[] = {
      {"/user?", "/user?"},
      {"/a?b=%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D", nullptr},
      {"/a?b=%20%22%3C%3E%5C%5E%60%7B%7C%7D", nullptr},
      {"/a?b=%C3%A9%E2%82%AC%F0%9F%9A%97&c=", nullptr},
      {"/a?b=!*'();:@&=+$,/?[]~-._", nullptr},
      {"/a//b/c;d=1?x", nullptr},
      {"", "/"},
      // What no URL may hold arrives escaped.
      {"/a b?k y=\"<>", "/a%20b?k%20y=%22%3C%3E"},
      {"/\xC3\xA9?\xC3\xA9", "/%C3%A9?%C3%A9"},
      {"/a/../b/./c?d=%7E%41%2f", nullptr},
      {"/a?b#part", "/a?b"},
  };
  for (const auto& [given, expected] : cases) {
    EXPECT_EQ(fetch(transport, get(server.url(given))).status, 200) << given;
    EXPECT_EQ(Wire(server.requests().back()).line,
              std::string("GET ") + (expected ? expected : given) + " HTTP/1.1");
  }
  for (const char* url : {"", "/vehicles", "ftp://127.0.0.1/x", "http://", "http://a b/", "nonsense",
                          "http://name:password@127.0.0.1/", "http://127.0.0.1:99999/"})
    EXPECT_EQ(fetch(transport, get(url)).error, url_error::badUrl) << url;
}

TEST(HttpTransport, GivesTheAnswerOfAnErrorStatusWithItsBodyAndNoError) {
  HttpTransport transport;
  for (const char* status : {"204 No Content", "304 Not Modified", "400 Bad", "401 Unauthorized", "407 Proxy",
                             "500 E", "599 X", "302 Found"}) {
    const bool bodiless = std::string(status).starts_with("204") || std::string(status).starts_with("304");
    RawServer server(
        always(answer(bodiless ? "" : "{\"e\":1}", status, "WWW-Authenticate: Basic realm=\"x\"\r\n")));
    const HttpReply reply = fetch(transport, post(server.url("/x"), "a=b"));
    EXPECT_EQ(reply.status, std::atoi(status));
    EXPECT_EQ(reply.error, 0) << status << " " << reply.errorDescription;
    EXPECT_EQ(reply.body, bodiless ? "" : "{\"e\":1}") << status;
    EXPECT_EQ(server.requests().size(), 1u) << status;
  }
}

TEST(HttpTransport, RefusesAHeaderOfMoreThanOneLine) {
  RawServer server(always(answer("{}")));
  HttpTransport transport;
  for (const auto& [name, value] : {std::pair("A", "b\r\nC: d"), {"A\nC", "d"}}) {
    HttpRequest request = get(server.url("/"));
    request.headers = {{name, value}};
    EXPECT_EQ(fetch(transport, request).error, url_error::badUrl);
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST(HttpTransport, NamesEveryWayInWhichATransferBreaks) {
  HttpTransport transport({.redirects = 3});
  const std::string asGzip = "Content-Encoding: gzip\r\n";
  const std::vector<OddAnswer> answers = {
      {"closed before the answer", once(""), 0, url_error::networkConnectionLost},
      {"closed inside the head", once("HTTP/1.1 200 OK\r\nContent-Le"), 0, url_error::networkConnectionLost},
      {"closed inside the body", once("HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n{\"a\":"), 200,
       url_error::networkConnectionLost},
      {"closed inside a chunk", once(chunked + "20\r\n{\"a\":"), 200, url_error::networkConnectionLost},
      {"closed between chunks", once(chunked + "2\r\n{}\r\n"), 200, url_error::networkConnectionLost},
      {"broken chunk", stalling(chunked + "zz\r\n{}"), 200, url_error::networkConnectionLost},
      {"not HTTP", once("hello, this is another protocol\r\n\r\n"), 0, url_error::cannotParseResponse},
      {"no length", once("HTTP/1.1 200 OK\r\nContent-Length: x\r\n\r\n{}"), 0,
       url_error::cannotParseResponse},
      {"packed for its transfer", once("HTTP/1.1 200 OK\r\ntransfer-encoding: \tgzip, chunked\r\n\r\n"), 0,
       url_error::cannotParseResponse},
      {"chunked in its own spelling", once("HTTP/1.1 200 OK\r\ntransfer-encoding:Chunked \r\n\r\n0\r\n\r\n"),
       200, 0},
      {"interim answer only", once("HTTP/1.1 103 Early\r\n\r\n"), 0, url_error::networkConnectionLost},
      {"packed, and broken", once(answer("not packed at all", "200 OK", asGzip)), 200,
       url_error::cannotDecodeContentData},
      {"packed, and cut", once(answer("\037\213\010", "200 OK", asGzip)), 200,
       url_error::cannotDecodeContentData},
      {"packed, and empty", once(answer("", "200 OK", asGzip)), 200, 0},
      {"interim answer first", once("HTTP/1.1 103 Early\r\n\r\n" + answer("{}")), 200, 0},
      {"body up to the close", once("HTTP/1.1 200 OK\r\n\r\n{}"), 200, 0},
  };
  for (const OddAnswer& each : answers)
    expectReply(transport, each);
  expectReply(transport,
              {"redirected for ever", always(answer("", "302 Found", "Location: /again\r\n")), 0,
               url_error::tooManyRedirects},
              4);
  std::string closed;
  { closed = RawServer(always("")).url("/"); }
  for (const bool connected : {true, false}) {
    interfaces.assign(connected ? 1 : 0, {"10.0.0.7"});
    const auto either = [&](long error) { return connected ? error : url_error::notConnectedToInternet; };
    EXPECT_EQ(fetch(transport, get(closed)).error, either(url_error::cannotConnectToHost));
    EXPECT_EQ(fetch(transport, get("http://nowhere.invalid/")).error, either(url_error::cannotFindHost));
  }
}

TEST(HttpTransport, SendsOnlyGetAndDeleteTwiceAndOnlyBeforeAnyAnswer) {
  HttpTransport transport;
  // Whether the connection was kept open or not, the service closes it on this request.
  RawServer server([](RawServer::Peer& peer) {
    while (peer.read().starts_with("GET"))
      peer.write(answer("{}"));
  });
  for (const char* method : {"POST", "PUT"})
    for (const auto& body : {std::optional<std::string>("a=b"), {""}, {}}) {
      EXPECT_EQ(fetch(transport, get(server.url("/warm"))).status, 200);
      const auto before = server.requests().size();
      EXPECT_EQ(fetch(transport, requestOf(method, server.url("/x"), body)).error,
                url_error::networkConnectionLost)
          << method;
      EXPECT_EQ(server.requests().size(), before + 1) << method << " " << body.value_or("without a body");
    }

  for (const char* begun : {"", "HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n{"}) {
    RawServer closing([begun](RawServer::Peer& peer) {
      peer.read();
      peer.write(answer("{}"));
      peer.read();
      peer.write(begun);
    });
    for (const char* method : {"GET", "DELETE"}) {
      EXPECT_EQ(fetch(transport, get(closing.url("/warm"))).status, 200);
      EXPECT_EQ(fetch(transport, requestOf(method, closing.url("/x"))).error,
                *begun ? url_error::networkConnectionLost : 0)
          << method;
    }
  }
}

TEST(HttpTransport, FollowsRedirectsButKeepsTheTokenAtItsOrigin) {
  RawServer other(always(answer("[2]")));
  // "/from/302/to" leads to "/to" with status 302.
  const std::string from = "/from/";
  RawServer server([&from](RawServer::Peer& peer) {
    for (std::string request; !(request = peer.read()).empty();) {
      const auto at = request.find(from) + from.size();
      const std::string target = request.substr(at + 3, request.find(" HTTP/") - at - 3);
      if (at < from.size())
        peer.write(answer("[1]"));
      else
        peer.write(answer("moved", request.substr(at, 3) + " Moved", "Location: " + target + "\r\n"));
    }
  });
  HttpTransport transport;
  const auto go = [&](const std::string& code, const std::string& to) {
    return fetch(transport, post(server.url(from + code + to), "a=b"));
  };

  // At home: the token stays; the verb as the status asks.
  for (const std::string code : {"301", "302", "303", "307", "308"}) {
    EXPECT_EQ(go(code, "/to?x").body, "[1]") << code;
    const Wire wire(server.requests().back());
    const bool repeats = code >= "307";
    EXPECT_EQ(wire.line, repeats ? "POST /to?x HTTP/1.1" : "GET /to?x HTTP/1.1") << code;
    EXPECT_EQ(wire.body, repeats ? "a=b" : "") << code;
    EXPECT_THAT(wire.headers, Contains("Authorization: Bearer secret")) << code;
    EXPECT_EQ(std::ranges::count_if(wire.headers, [](auto& line) { return line.starts_with("Content-"); }),
              repeats ? 2 : 0)
        << code;
  }

  go("302", "next?y");
  EXPECT_EQ(Wire(server.requests().back()).line, "GET /from/next?y HTTP/1.1");

  // Abroad: the token does not go along, nor does it come back by way of a second redirect.
  for (const char* code : {"301", "302", "303"}) {
    EXPECT_EQ(go(code, other.url("/to")).body, "[2]");
    EXPECT_THAT(other.requests().back(), Not(HasSubstr("secret"))) << code;
  }
  const auto arrived = other.requests().size();
  for (const char* code : {"307", "308"}) {
    EXPECT_EQ(go(code, other.url("/to")).error, url_error::badServerResponse) << code;
    EXPECT_EQ(other.requests().size(), arrived) << "the body went abroad";
  }
  HttpRequest bodiless = get(server.url(from + "307" + other.url("/to")));
  bodiless.headers = {{"Authorization", "Bearer secret"}};
  EXPECT_EQ(fetch(transport, bodiless).body, "[2]");
  EXPECT_THAT(other.requests().back(), Not(HasSubstr("secret")));
  RawServer back(once(answer("", "302 Found", "Location: " + server.url("/home") + "\r\n")));
  EXPECT_EQ(go("302", back.url("/")).body, "[1]");
  EXPECT_THAT(server.requests().back(), AllOf(StartsWith("GET /home "), Not(HasSubstr("secret"))));

  // Nowhere: the answer itself.
  for (const char* nowhere : {"", "ftp://127.0.0.1/", "http://", "mailto:a@b"}) {
    const HttpReply reply = go("302", nowhere);
    EXPECT_EQ(reply.status, 302) << nowhere;
    EXPECT_EQ(reply.body, "moved") << nowhere;
  }
}

TEST(HttpTransport, ReceivesALongBodyWholeAndCountsItForWhoeverWatches) {
  std::string body;
  for (int i = 0; body.size() < 20'000'000; i++)
    body += std::to_string(i) + ",";
  RawServer server(always(answer(body)));
  HttpTransport transport;
  HttpRequest request = get(server.url("/map"));
  request.progress = std::make_shared<TransferProgress>();
  EXPECT_TRUE(fetch(transport, request).body == body);
  EXPECT_EQ(request.progress->received, std::ssize(body));
  EXPECT_EQ(request.progress->total, std::ssize(body));
  RawServer unmeasured(always(chunked + "4\r\n1234\r\n0\r\n\r\n"));
  request.url = unmeasured.url("/map");
  EXPECT_EQ(fetch(transport, request).body, "1234");
  EXPECT_EQ(request.progress->received, 4);
  EXPECT_EQ(request.progress->total, 0);
}

TEST(HttpTransport, KeepsNoCookiesAndReusesTheConnection) {
  std::atomic<int> connections = 0;
  RawServer server([&](RawServer::Peer& peer) {
    connections++;
    while (!peer.read().empty())
      peer.write(answer("{}", "200 OK", "Set-Cookie: a=b\r\nCache-Control: max-age=99\r\n"));
  });
  HttpTransport transport;
  for (int i = 0; i < 3; i++)
    EXPECT_EQ(fetch(transport, get(server.url("/x"))).status, 200);
  EXPECT_EQ(server.requests().size(), 3u);
  EXPECT_THAT(server.requests(), Each(Not(HasSubstr("Cookie"))));
  EXPECT_EQ(connections, 1);
}

TEST(HttpTransport, TakesTheProxyOfTheEnvironmentExceptForThisMachine) {
  RawServer proxy(always(answer("[2]"))), server(always(answer("[1]")));
  ::setenv("http_proxy", proxy.url("").c_str(), 1);
  {
    HttpTransport transport;
    EXPECT_EQ(fetch(transport, get("http://elsewhere.invalid/user?")).body, "[2]");
    EXPECT_THAT(proxy.requests().back(), StartsWith("GET http://elsewhere.invalid/user? HTTP/1.1\r\n"));
    for (const char* host : {"127.0.0.1", "localhost"})
      EXPECT_EQ(fetch(transport, get("http://" + (host + server.url("/").substr(16)))).body, "[1]") << host;
  }
  ::unsetenv("http_proxy");
}

TEST(HttpTransport, WaitsForNoPeerAndNoNameServerWhenItIsDestroyed) {
  RawServer server(stalling(""));
  std::vector<std::future<HttpReply>> replies;
  {
    HttpTransport transport;
    HttpRequest silent = get("http://silent.test/");
    silent.timeoutSeconds = 0.1;
    EXPECT_EQ(fetch(transport, silent).error, url_error::timedOut);
    for (int i = 0; i < 10; i++)
      replies.push_back(start(transport, get(i % 2 ? server.url("/x") : "http://silent.test/")));
  }
  for (auto& reply : replies) {
    ASSERT_EQ(reply.wait_for(0s), std::future_status::ready);
    EXPECT_EQ(reply.get().error, url_error::cancelled);
  }
}

}  // namespace
}  // namespace fleetor
