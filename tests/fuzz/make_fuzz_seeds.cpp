// Writes a seed corpus for every fuzz target: inputs in the targets' own layout that carry what the line and
// the disks really carry (the program's frames to a Tarn and the Tarn model's replies, packed data files of
// every layout, typed field texts), so that fuzzing starts deep inside the decoders instead of at their first
// length check. scripts/fuzz runs it before the targets; the corpus follows the formats as they change.
//
//   panlink-fuzz-seeds OUTPUT_FOLDER    makes OUTPUT_FOLDER/<target>/<seed> for each target

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_file_layouts.h"
#include "core/data_file_record.h"
#include "core/device_kind.h"
#include "core/image.h"
#include "core/record_pack.h"
#include "core/transfer_state.h"
#include "core/virtual_clock.h"
#include "core/workspace.h"
#include "engine/engine.h"
#include "modules/radiobase/hubra_link.h"
#include "modules/receiver/radex_link.h"
#include "modules/receiver/remote_table.h"
#include "sim/fake_serial_device.h"
#include "sim/hubra_model.h"
#include "sim/radex_model.h"
#include "sim/tarn_model.h"
#include "tests/fuzz/session_fuzz_line.h"

namespace {

using namespace panlink;
namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes joined(Bytes head, const Bytes& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

class Corpus {
public:
    explicit Corpus(fs::path root) : root_(std::move(root)) {}

    void add(const std::string& target, const std::string& name, const Bytes& bytes) {
        const fs::path folder = root_ / target;
        fs::create_directories(folder);
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            failed_ = true;
    }
    bool failed() const { return failed_; }

private:
    fs::path root_;
    bool failed_ = false;
};

// A direct-cable conversation between the engine and the Tarn model: what the program sent and what the
// panel answered, each joined in order.
struct Conversation {
    Bytes sent;
    Bytes replies;
};

Conversation converse(int panelVersion, const std::function<void(DirectTransfers&, Workspace&)>& start) {
    VirtualScheduler clock;
    sim::FakeSerialDevice device(&clock);
    Engine engine(HostServices{nullptr, nullptr, &clock, nullptr}, device);
    Workspace& ws = engine.workspace();
    ws.deviceKind = static_cast<DeviceKind>(panelVersion);
    engine.port().directSettings.port.portName.assign("Com2");
    engine.openDirectPort();
    sim::TarnModel panel(panelVersion);

    Conversation conversation;
    start(engine.direct(), ws);
    for (int step = 0; step < 2000 && engine.direct().busy(); ++step) {
        const Bytes written = device.takeWritten();
        if (!written.empty()) {
            conversation.sent.insert(conversation.sent.end(), written.begin(), written.end());
            panel.receive(written, clock.now());
        }
        const Bytes reply = panel.takeOutput();
        if (!reply.empty()) {
            conversation.replies.insert(conversation.replies.end(), reply.begin(), reply.end());
            device.feed(reply);
        }
        clock.advance(Millis(10));
    }
    return conversation;
}

// The Tarn model's version and the transfers of the direct cable, in the order the fuzz target numbers them.
void directConversations(Corpus& corpus) {
    const std::function<void(DirectTransfers&, Workspace&)> starts[] = {
        [](DirectTransfers& t, Workspace&) { t.read(); },
        [](DirectTransfers& t, Workspace&) { t.write(); },
        [](DirectTransfers& t, Workspace&) { t.readEvents(); },
        [](DirectTransfers& t, Workspace&) { t.readKeypad(1); },
        [](DirectTransfers& t, Workspace&) { t.writeKeypad(1); },
    };
    const char* names[] = {"read", "write", "events", "keypad_read", "keypad_write"};
    for (int version : {4, 6}) {
        for (std::size_t op = 0; op < std::size(starts); ++op) {
            const Conversation c = converse(version, starts[op]);
            const std::string name = std::string(names[op]) + "_tarn" + std::to_string(version);
            // fuzz_direct_replies: the kind (4 + byte % 3), the transfer, the keypad, then the replies.
            const auto kindByte = static_cast<uint8_t>((version - 4) % 3);
            corpus.add("direct_replies", name, joined({kindByte, static_cast<uint8_t>(op), 0}, c.replies));
            // fuzz_tarn_model: the version (1 + byte % 6), then what the program sent.
            corpus.add("tarn_model", name, joined({static_cast<uint8_t>(version - 1)}, c.sent));
            // fuzz_receive_ring: the state, the kind, the open windows and the handler style, then the line.
            const uint8_t state = toByte(op == 2 ? TransferState::ReadEvents : TransferState::ReadConfig);
            for (uint8_t style = 0; style < 4; ++style) {
                corpus.add("receive_ring", name + "_style" + std::to_string(style),
                           joined({state, static_cast<uint8_t>(version), 0, style}, c.replies));
            }
        }
    }
}

// fuzz_session_transfer: a whole transfer as the panel model answers it, in chunks with the line time before
// the next; and the same replies for fuzz_receive_ring, with the transfer started in the session.
void sessionConversations(Corpus& corpus) {
    for (uint8_t family = 0; family < 3; ++family) {
        for (uint8_t operation = 0; operation < 3; ++operation) {
            for (const bool history : {false, true}) {
                fuzzing::SessionSetup setup;
                setup.family = family;
                setup.operation = operation;
                setup.readFromPanel = operation == 1;
                setup.history = history;
                setup.newestPosition = 39 * 4;
                fuzzing::SessionFuzzLine line;
                if (!line.open(setup))
                    continue;
                line.start(setup);
                Bytes seed = setup.bytes();
                Bytes replies;
                int quiet = 0;
                for (int step = 0; step < 200'000 && line.transferRunning(); ++step) {
                    const Bytes said = line.pumpPanel(Millis(10));
                    ++quiet;
                    if (said.empty())
                        continue;
                    for (std::size_t at = 0; at < said.size(); at += 256) {
                        const std::size_t length = std::min<std::size_t>(256, said.size() - at);
                        seed.push_back(static_cast<uint8_t>(length - 1));
                        seed.push_back(static_cast<uint8_t>(std::min(quiet * 10 / 32, 255)));
                        seed.insert(seed.end(), said.begin() + static_cast<std::ptrdiff_t>(at),
                                    said.begin() + static_cast<std::ptrdiff_t>(at + length));
                    }
                    replies.insert(replies.end(), said.begin(), said.end());
                    quiet = 0;
                }
                const std::string name = std::string("family") + char('0' + family) + "_op" +
                                         char('0' + operation) + (history ? "_history" : "");
                corpus.add("session_transfer", name, seed);
                const DeviceKind kinds[] = {kind::TarnV6, kind::MiraV6, kind::Vela};
                const uint8_t state = static_cast<uint8_t>(toByte(TransferState::ModemReady) | 0xC0);
                corpus.add("receive_ring", "session_" + name,
                           joined({state, kinds[family], 0, static_cast<uint8_t>(operation + 1)}, replies));
            }
        }
    }
}

Bytes sampleImageRecord(DeviceKind kind) {
    DataFileRecord record;
    auto work = record.span(record_layout::kWorkImage, kImageSize);
    for (std::size_t i = 6; i < kImageSize; ++i)
        work[i] = static_cast<uint8_t>(i * 3 + 1);
    writeVersionTag(work, kind);
    record.write(record_layout::kPanelImage, work);
    return Bytes(record.all().begin(), record.all().end());
}

// fuzz_data_file: the layout (byte % 4: DOS, names, keypads, current), then the file's content.
void dataFiles(Corpus& corpus) {
    for (const DeviceKind kind : {kind::TarnV4, kind::TarnV6, kind::MiraPlus}) {
        Bytes packed = sampleImageRecord(kind);
        if (PackRecord(packed, "hasło") != PackStatus::Ok)
            continue;
        corpus.add("data_file", "current_" + kindHex(kind), joined({3}, packed));
        // The older layouts start with the image too; their content is taken as it stands.
        const Bytes plain = sampleImageRecord(kind);
        const std::size_t sizes[] = {layout_size::kDos, layout_size::kNames, layout_size::kKeypads};
        for (uint8_t layout = 0; layout < 3; ++layout) {
            const Bytes content(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(sizes[layout]));
            corpus.add("data_file", "layout" + std::to_string(layout) + "_" + kindHex(kind),
                       joined({layout}, content));
        }
    }
}

// fuzz_field_codecs: the part (byte % 4 == 0 places the map over hostile definitions), then a typed text.
void fieldTexts(Corpus& corpus) {
    const std::string_view texts[] = {
        "0221234567",
        "*#12ab",
        "12:30",
        "1-3,5,16",
        "-",
        "Biuro Łódź",
        "A1B2C3",
        "FF",
        "3 dni 4 godz 5 min",
        "Tak",
        "Nie",
        "99999999",
        "E0123456789#*",
        "ĄĆĘŁŃÓŚŹŻ ąćęłńóśźż",
    };
    int n = 0;
    for (const std::string_view text : texts) {
        corpus.add("field_codecs", "text" + std::to_string(n), joined({1}, bytesOf(text)));
        corpus.add("field_codecs", "map" + std::to_string(n), joined({0}, bytesOf(text)));
        ++n;
    }
}

// fuzz_version_tag: the first bytes of an image.
void versionTags(Corpus& corpus) {
    for (const DeviceKind kind : {kind::TarnV1, kind::TarnV4, kind::TarnV6, kind::MiraPlus, kind::MiraV6}) {
        Bytes image(16, 0);
        writeVersionTag(image, kind);
        corpus.add("version_tag", "tag_" + kindHex(kind), image);
    }
    corpus.add("version_tag", "vela",
               bytesOf(std::string_view("Velv\0"
                                        "8",
                                        6)));
}

// A module's link against its model, in the layout of fuzz_hubra_link and fuzz_radex_link: the command
// byte, then each reply of the model as a piece (its length, its bytes, the pause before the next in steps
// of 4 ms). `start` begins the exchange once the link is open; `busy` says whether it still runs.
template <class Link>
Bytes moduleConversation(sim::DeviceModel& model, uint8_t commandByte,
                         const std::function<std::unique_ptr<Link>(Engine&)>& make,
                         const std::function<void(Link&)>& start, const std::function<bool(Link&)>& busy) {
    VirtualScheduler clock;
    sim::FakeSerialDevice device(&clock);
    Engine engine(HostServices{nullptr, nullptr, &clock, nullptr}, device);
    engine.port().directSettings.port.portName.assign("Com2");
    Bytes seed{commandByte};
    // The link goes before the engine and its port.
    const std::unique_ptr<Link> made = make(engine);
    Link& link = *made;
    start(link);
    int quiet = 0;
    for (int step = 0; step < 20000 && (busy(link) || step < 50); ++step) {
        const Bytes written = device.takeWritten();
        if (!written.empty())
            model.receive(written, clock.now());
        Bytes reply = model.takeOutput();
        if (!reply.empty()) {
            // Pieces of at most 127 bytes, each followed by the pause since the last one.
            for (std::size_t at = 0; at < reply.size(); at += 127) {
                const std::size_t length = std::min<std::size_t>(127, reply.size() - at);
                seed.push_back(static_cast<uint8_t>(length));
                seed.insert(seed.end(), reply.begin() + static_cast<std::ptrdiff_t>(at),
                            reply.begin() + static_cast<std::ptrdiff_t>(at + length));
                seed.push_back(static_cast<uint8_t>(std::min(quiet * 10 / 4, 255)));
                quiet = 0;
            }
            device.feed(reply);
        }
        clock.advance(Millis(10));
        ++quiet;
    }
    return seed;
}

void moduleConversations(Corpus& corpus) {
    using radiobase::HubraLink;
    for (const bool readOnConnect : {true, false}) {
        sim::HubraModel base(sim::HubraModel::Options{});
        const Bytes seed = moduleConversation<HubraLink>(
            base, readOnConnect ? 1 : 0,
            [&](Engine& engine) {
                engine.workspace().deviceKind = kind::RadioBase;
                engine.openDirectPort();
                HubraLink::Settings settings;
                settings.readOnConnect = readOnConnect;
                return std::make_unique<HubraLink>(engine.workspace(), engine.port(),
                                                   *engine.workspace().scheduler(), settings);
            },
            [](HubraLink& l) { l.open(); }, [](HubraLink& l) { return l.busy() || !l.connected(); });
        corpus.add("hubra_link", readOnConnect ? "connect_and_read" : "connect_and_poll", seed);
    }

    using receiver::RadexLink;
    for (const int channels : {2, 4}) {
        sim::RadexModel::Options options;
        options.channels = channels;
        options.remotes = 12;
        sim::RadexModel radex(options);
        receiver::RemoteTable table;
        const Bytes seed = moduleConversation<RadexLink>(
            radex, 1,
            [&](Engine& engine) {
                engine.openDirectPort();
                RadexLink::Settings settings;
                settings.silenceLimit = Millis(5000);
                auto link = std::make_unique<RadexLink>(engine.workspace(), engine.port(),
                                                        *engine.workspace().scheduler(), table, settings);
                link->open();
                return link;
            },
            [](RadexLink& l) { l.read(); }, [](RadexLink& l) { return l.busy(); });
        corpus.add("radex_link", "read_radex" + std::to_string(channels), seed);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: panlink-fuzz-seeds OUTPUT_FOLDER\n";
        return 2;
    }
    Corpus corpus{fs::path(argv[1])};
    directConversations(corpus);
    sessionConversations(corpus);
    dataFiles(corpus);
    fieldTexts(corpus);
    versionTags(corpus);
    moduleConversations(corpus);
    if (corpus.failed()) {
        std::cerr << "panlink-fuzz-seeds: a seed could not be written\n";
        return 1;
    }
    return 0;
}
