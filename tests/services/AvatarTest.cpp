// Avatar pictures: fetched over HTTP from a picture server on loopback,
// decoded, refused when too large or broken, and cut to the shown corner.
#include <arpa/inet.h>
#include <httplib.h>
#include <jpeglib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "ClientFixture.h"
#include "engine/ui/Image.h"
#include "services/AvatarImages.h"

namespace td::test {
namespace {

// A picture whose bottom rows are red and the rest blue.
DecodedImage TwoTone(int w, int h, int redRows) {
    // Four bytes a pixel, in the order red, green, blue, alpha. The cast comes first so that the
    // product is worked out in size_t and not in int.
    DecodedImage img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
            // Row 0 is the top, so the red rows are the last ones: with h = 30 and redRows = 10,
            // rows 20 to 29 are red.
            const bool red = y >= h - redRows;
            p[0] = red ? 255 : 0, p[1] = 0, p[2] = red ? 0 : 255, p[3] = 255;
        }
    return img;
}

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// Encodes a plain w by h picture in memory, so the tests need no picture files. Errors need no
// check here: libjpeg's standard error handler ends the program on a fatal one.
std::string Jpeg(int w, int h) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // Starting from null and size 0 makes jpeg_mem_dest allocate the buffer itself and grow it as
    // needed; the caller then owns it.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    // The input's layout has to be set before jpeg_set_defaults, which picks the file's colour
    // space from in_color_space.
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_start_compress(&c, TRUE);
    // One row of a single grey, three bytes a pixel, handed over again for each scanline; the
    // library advances next_scanline itself.
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3, 200);
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    // Only after this call do out and size describe the finished picture, so the bytes are copied
    // afterwards.
    jpeg_finish_compress(&c);
    std::string bytes(reinterpret_cast<char*>(out), size);
    jpeg_destroy_compress(&c);
    // Destroying the compressor leaves the memory buffer alone; it came from malloc and is freed
    // here.
    free(out);
    return bytes;
}

TEST(ImageDecode, PngAndJpegWithinTheSizeLimitOnly) {
    const std::string png = Bytes(EncodePng(TwoTone(40, 30, 10)));
    auto p = DecodeImage(png);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 40);
    EXPECT_EQ(p->height, 30);
    EXPECT_EQ(p->rgba[0 + 2], 255);          // top row blue
    // The first pixel of the last row: 29 full rows of 40 pixels precede it, so its red byte is at
    // 29 * 40 * 4 = 4640.
    EXPECT_EQ(p->rgba[(29 * 40) * 4], 255);  // bottom row red
    auto j = DecodeImage(Jpeg(64, 48));
    ASSERT_TRUE(j);
    EXPECT_EQ(j->width, 64);
    // A JPEG has no alpha, yet the decoded picture has four bytes a pixel like one from a PNG.
    EXPECT_EQ(j->rgba.size(), 64u * 48u * 4u);

    // The two size cases are one pixel over the limit in one direction only, so width and height
    // are each tested alone. The cut ones begin as real pictures and then end too early.
    struct Case {
        const char* what;
        std::string bytes;
    } refused[] = {
        {"wider than 1024", Bytes(EncodePng(TwoTone(1025, 2, 1)))},
        {"taller than 1024 (jpeg)", Jpeg(8, 1025)},
        {"cut short", png.substr(0, png.size() / 2)},
        {"jpeg cut short", Jpeg(64, 48).substr(0, 40)},
        {"not a picture", "GIF89a......"},
        {"nothing", ""},
    };
    for (const Case& c : refused) EXPECT_FALSE(DecodeImage(c.bytes)) << c.what;
    // The limit itself is still allowed: 1024 passes where 1025 was refused.
    EXPECT_TRUE(DecodeImage(Bytes(EncodePng(TwoTone(1024, 3, 1)))));
}

TEST(AvatarSprite, ShowsTheBottomLeftCornerOfAtMost128Pixels) {
    auto big = AvatarSprite(TwoTone(200, 150, 100));
    ASSERT_TRUE(big && big->texture);
    EXPECT_EQ(big->texture->width, 128);
    EXPECT_EQ(big->texture->height, 128);
    // The last 128 of 150 rows: 28 blue rows on top, then red.
    EXPECT_EQ(big->texture->pixels[(27 * 128) * 4 + 2], 255);
    // The cut keeps source rows 22 to 149, and red starts at source row 150 - 100 = 50, which is
    // row 50 - 22 = 28 of the sprite.
    EXPECT_EQ(big->texture->pixels[(28 * 128) * 4 + 0], 255);
    // A picture smaller than the corner keeps its own size; it is neither stretched nor padded to
    // 128.
    auto small = AvatarSprite(TwoTone(20, 10, 5));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size.x, 20);
    EXPECT_EQ(small->size.y, 10);
}

TEST_F(ClientFixture, AvatarsAreFetchedAndBadOnesRefused) {
    httplib::Server pics;
    const std::string good = Bytes(EncodePng(TwoTone(150, 140, 20)));
    const std::string huge(CurlHttpClient::kMaxReplyBytes + 10, 'x');
    pics.Get("/good.png", [&](const httplib::Request&, httplib::Response& r) { r.set_content(good, "image/png"); });
    pics.Get("/huge.png", [&](const httplib::Request&, httplib::Response& r) { r.set_content(huge, "image/png"); });
    pics.Get("/wide.png", [&](const httplib::Request&, httplib::Response& r) {
        r.set_content(Bytes(EncodePng(TwoTone(1100, 4, 1))), "image/png");
    });
    pics.Get("/text", [&](const httplib::Request&, httplib::Response& r) { r.set_content("hello", "text/plain"); });
    // Binding before the thread starts makes the port known here; listen_after_bind then blocks
    // its thread until stop().
    const int port = pics.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { pics.listen_after_bind(); });
    while (!pics.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    std::shared_ptr<const Sprite> got;
    // True only says that a request was started. The picture comes later through the callback,
    // while RunUntil waits.
    ASSERT_TRUE(FetchAvatar(*owner_, base + "/good.png", [&](auto s) { got = s; }));
    ASSERT_TRUE(RunUntil([&] { return got != nullptr; }));
    EXPECT_EQ(got->texture->width, 128);
    EXPECT_EQ(got->texture->height, 128);

    // A refused picture is reported as no picture, once, so a row can show
    // its stand-in.
    int answered = 0, refused = 0;
    // No handler is set for /missing.png, so the server answers it with 404.
    for (const char* path : {"/huge.png", "/wide.png", "/text", "/missing.png"}) {
        EXPECT_TRUE(FetchAvatar(*owner_, base + path, [&](auto s) { ++(s ? answered : refused); })) << path;
    }
    // The counts are read only once no request is in flight, so a late or second callback would
    // show in them.
    ASSERT_TRUE(RunUntil([] { return WaitsInFlight() == 0; }));
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(refused, 4);
    // Neither text is an address to fetch: the call returns false at once and leaves no request
    // pending.
    EXPECT_FALSE(FetchAvatar(*owner_, "Null", [&](auto) { ++answered; }));
    EXPECT_FALSE(FetchAvatar(*owner_, "", [&](auto) { ++answered; }));
    EXPECT_EQ(Services::Http().Pending(), 0);
    // stop() makes listen_after_bind return; without it the join would wait forever.
    pics.stop();
    serving.join();
}

TEST_F(ClientFixture, AvatarsOnLoopbackArePictureServersTheGameRefuses) {
    httplib::Server pics;
    const std::string good = Bytes(EncodePng(TwoTone(150, 140, 20)));
    // Counts requests that reach the handler. The callback gets no picture either way, so only
    // this tells a refused connection from a refused reply.
    int served = 0;
    pics.Get("/good.png", [&](const httplib::Request&, httplib::Response& r) {
        ++served;
        r.set_content(good, "image/png");
    });
    const int port = pics.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { pics.listen_after_bind(); });
    while (!pics.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // The client the game runs with: a name that resolves to loopback and a
    // bare loopback address are both refused when connecting.
    Services::ProvideHttp(std::make_unique<CurlHttpClient>());
    int answered = 0, refused = 0;
    for (const std::string host : {"127.0.0.1", "localhost"}) {
        EXPECT_TRUE(FetchAvatar(*owner_, "http://" + host + ":" + std::to_string(port) + "/good.png",
                                [&](auto s) { ++(s ? answered : refused); }));
    }
    ASSERT_TRUE(RunUntil([] { return WaitsInFlight() == 0; }));
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(served, 0);  // never reached the server at all

    // The same client still talks to the game server there, which the
    // player chose; only addresses other players chose are checked.
    HttpRequest plain = AvatarRequest("http://127.0.0.1:" + std::to_string(port) + "/good.png");
    // The same address now delivers, which shows that the refusals above came from the peer check
    // and not from a server that was down.
    plain.publicPeerOnly = false;
    auto reply = Ask(plain);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, good);
    EXPECT_EQ(served, 1);
    pics.stop();
    serving.join();
}

TEST(CurlHttpClient, PeerAddressesInsideTheMachineOrAPrivateNetworkAreNotPublic) {
    struct Case {
        const char* address;
        bool isPublic;
    } cases[] = {
        {"93.184.216.34", true},
        {"8.8.8.8", true},
        {"172.32.0.1", true},
        {"100.128.0.1", true},
        {"127.0.0.1", false},
        {"127.255.1.2", false},
        {"10.1.2.3", false},
        {"172.16.0.1", false},
        {"172.31.255.255", false},
        {"192.168.1.1", false},
        {"169.254.169.254", false},
        {"100.64.0.1", false},
        {"0.0.0.0", false},
        {"224.0.0.1", false},
        {"255.255.255.255", false},
        {"198.18.0.1", false},
        {"2001:4860::8888", true},
        {"2606:2800:220:1::", true},
        {"::1", false},
        {"::", false},
        {"fe80::1", false},
        {"fc00::1", false},
        {"fd12:3456::1", false},
        {"fec0::1", false},
        {"ff02::1", false},
        {"::ffff:127.0.0.1", false},
        {"::ffff:10.0.0.1", false},
        {"::ffff:8.8.8.8", true},
        {"64:ff9b::7f00:1", false},
        {"64:ff9b::808:808", true},
    };
    for (const Case& c : cases) {
        // Large enough and aligned for either family; v4 and v6 are two views of these same bytes.
        sockaddr_storage storage{};
        auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
        // inet_pton returns 1 only for text of the family asked for, so an IPv6 row falls through
        // to the second parse.
        if (inet_pton(AF_INET, c.address, &v4->sin_addr) == 1) {
            v4->sin_family = AF_INET;
        } else {
            ASSERT_EQ(inet_pton(AF_INET6, c.address, &v6->sin6_addr), 1) << c.address;
            v6->sin6_family = AF_INET6;
        }
        // The function gets only a plain sockaddr, so the family set above tells it which layout
        // to read.
        EXPECT_EQ(IsPublicPeerAddress(reinterpret_cast<sockaddr*>(&storage)), c.isPublic) << c.address;
    }
}

}  // namespace
}  // namespace td::test
