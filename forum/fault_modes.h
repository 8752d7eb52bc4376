#pragma once
// Faults a test can ask the server for, on any host:
//   /__fault/stall/<seconds>/<path>  accept, send nothing for that long, then answer <path>
//   /__fault/cut/<path>              headers with the full Content-Length, half the body, then close
//   /__fault/500/<path>              status 500 with an error page
//   /__fault/big/<MB>/<path>         <path>'s page padded to that many megabytes (1..64)
//   /__fault/trickle/<seconds>/<path> headers at once, then one body byte every <seconds>
//   /__fault/zero/<path>             <path>'s page with a zero byte inside it
//   /__fault/hold/<path>             accept, send nothing until released, then answer <path>
// The query string goes with <path>. The same faults, by the names "stall",
// "stall:<seconds>", "cut", "500", "big:<MB>", "zero", "trickle[:<seconds>]" and "hold", can be laid on every
// list page with the command-line flag --fault-list. Without them nothing fails.
// What the server was asked is counted under /__seen (request_log.h).
//
// A held request waits for as long as the test wants, never for a time:
//   /__release  answers every request held so far (later ones are held again)
//   /__held     -> {"held":4,"holding":1,"released":2,"leftByClient":1}
// "held" counts every request held so far, "holding" those still waiting;
// "leftByClient" counts the held and trickled answers whose client closed
// the connection before they were done: a client that gave up or was
// stopped, seen by the server.
#include <optional>
#include <string>
#include <string_view>

namespace tolva {

enum class FaultKind { Stall, Cut, ServerError, Big, Zero, Trickle, Hold };

struct FaultSpec {
    FaultKind kind = FaultKind::ServerError;
    double seconds = 0; // Stall; Trickle: between two bytes
    int megabytes = 0;  // Big
};

inline constexpr std::string_view kFaultPrefix = "/__fault/";
inline constexpr std::string_view kReleasePath = "/__release";
inline constexpr std::string_view kHeldPath = "/__held";
inline constexpr double kMaxStallSeconds = 600;
inline constexpr double kDefaultListStallSeconds = 30;
inline constexpr double kDefaultTrickleSeconds = 1;
inline constexpr int kMaxBigMegabytes = 64;

enum class FaultPathKind { NotFault, Fault, Invalid };

struct FaultPath {
    FaultPathKind kind = FaultPathKind::NotFault;
    FaultSpec fault;
    std::string rest; // the path to answer, from its leading '/'
};

FaultPath ParseFaultPath(std::string_view path);
// A --fault-list mode; nothing when the text names no fault.
std::optional<FaultSpec> ParseFaultMode(std::string_view mode);

// The body with one zero byte put in at the start of the first line that
// begins at or after its middle (so no character or tag is split).
std::string WithZeroByte(std::string body);

// A page padded to a given size, produced piece by piece: the page up to its
// "</body>", then lines of filler markup and blanks, then the page's end.
class PaddedPage {
public:
    PaddedPage(std::string page, size_t totalBytes);
    size_t size() const { return m_size; }
    // Appends the bytes [offset, offset + length) (clipped to the size) to out.
    void read(size_t offset, size_t length, std::string &out) const;

private:
    std::string m_head;
    std::string m_tail;
    size_t m_fillerBytes = 0;
    size_t m_size = 0;
};

} // namespace tolva
