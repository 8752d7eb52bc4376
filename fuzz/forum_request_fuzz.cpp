// The demo forum's request handling, behind the HTTP parser: the Host header,
// the fault paths and every page generator.
#include "demo_site.h"
#include "fault_modes.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Made once and reused for every input, as one server's site answers every request.
    static tolva::DemoSite site;
    kestrova::fuzz::FuzzInput input(data, size);
    static const char *const kMethods[] = {"GET", "HEAD", "POST"};
    static const char *const kHosts[] = {"tolva.localhost", "bbs.tolva.localhost", "portal.localhost", "news.localhost"};
    tolva::PageRequest request;
    request.method = kMethods[input.choice() % 3];
    const tolva::HostAndPort host = tolva::SplitHostHeader(input.part().toStdString());
    // A Host header that yields no name falls back to one of four hosts picked by a byte, so each
    // host's pages are reached; a missing port becomes 18470.
    request.host = host.name.empty() ? kHosts[input.choice() % 4] : host.name;
    request.port = host.port ? host.port : 18470;
    request.path = input.part().toStdString();
    request.cookies = input.part().toStdString();
    // A byte gives zero to five parameters, each taken as two separator-delimited parts, name then
    // value.
    for (int i = input.choice() % 6; i > 0; --i) {
        const std::string name = input.part().toStdString();
        request.params.emplace(name, input.part().toStdString());
    }
    const tolva::FaultPath fault = tolva::ParseFaultPath(request.path);
    // A fault prefix is stripped so the remaining path still reaches the page generators.
    if (fault.kind == tolva::FaultPathKind::Fault)
        request.path = fault.rest;
    const tolva::PageResponse answer = site.handle(request);
    // Whatever the input, the answer must carry a status within HTTP's 100 to 599 range.
    if (answer.status < 100 || answer.status > 599)
        __builtin_trap();
    return 0;
}
