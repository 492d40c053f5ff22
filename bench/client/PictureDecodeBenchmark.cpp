// Decoding of a 256x256 avatar (PNG and JPEG) and of the 652-byte JPEG that declares 4112x2048,
// by the client's decoder (libpng, libjpeg-turbo) and by stb_image, which it replaced and which
// is built here only; prints each input's time ratios. stb decoded on the frame loop; the client
// decodes on its worker, so "client" is the worker's time and "client_frame_loop" what is left
// on the frame loop (posting the work).
#include "client/services/DownloadPictureCodec.h"
#include "client/services/DownloadPictureDecode.h"
#include "client/services/DownloadPictureWorker.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <map>
#include <sstream>
#include <turbojpeg.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

double Min(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

// A photo-like avatar: smooth colours with grain, opaque, so neither format finds it trivial.
engine::Texture2D Avatar() {
    engine::Texture2D picture{256, 256, {}};
    std::uint32_t noise = 12345;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = int(noise >> 28) - 8;
            auto channel = [&](int value) {
                return std::uint8_t(std::clamp(value + grain, 0, 255));
            };
            picture.rgba.insert(picture.rgba.end(),
                                {channel(x), channel(y), channel((x + y) / 2), 255});
        }
    return picture;
}

std::string AvatarJpeg() {
    const engine::Texture2D avatar = Avatar();
    tjhandle compressor = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    tjCompress2(compressor, avatar.rgba.data(), 256, 0, 256, TJPF_RGBA, &jpeg, &size, TJSAMP_420,
                85, 0);
    std::string out(reinterpret_cast<char*>(jpeg), size);
    tjFree(jpeg);
    tjDestroy(compressor);
    return out;
}

std::string CorpusFile(const char* name) {
    std::ifstream file(std::string(MARIGOLDS_PICTURE_CORPUS) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

const std::map<std::string, std::string>& Inputs() {
    static const std::map<std::string, std::string> inputs{
        {"avatar256_png", client::DownloadPictureCodec::EncodePng(Avatar())},
        {"avatar256_jpg", AvatarJpeg()},
        {"declares4112x2048_jpg", CorpusFile("refused-jpeg-declares-4112x2048.jpg")},
    };
    return inputs;
}

void BM_Client(benchmark::State& state, const std::string& input) {
    const std::string& bytes = Inputs().at(input);
    for (auto _ : state) {
        std::string error;
        auto picture = client::DownloadPictureCodec::Decode(bytes, error);
        benchmark::DoNotOptimize(picture);
    }
}

void BM_Stb(benchmark::State& state, const std::string& input) {
    const std::string& bytes = Inputs().at(input);
    for (auto _ : state) {
        int width = 0, height = 0, channels = 0;
        stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                int(bytes.size()), &width, &height, &channels, 4);
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
}

// What the frame loop pays for one picture now: handing the bytes to the worker. The decoding
// itself is waited for outside the timing.
void BM_ClientFrameLoop(benchmark::State& state, const std::string& input) {
    const std::string& bytes = Inputs().at(input);
    for (auto _ : state) {
        client::DownloadPictureDecode decode(bytes);
        state.PauseTiming();
        while (!decode.ready())
            client::DownloadPictureWorker::shared().WaitUntilIdle(std::chrono::seconds(5));
        state.ResumeTiming();
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Aggregate)
                times[run.aggregate_name][run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::map<std::string, double>> times;
};

} // namespace

int main(int argc, char** argv) {
    // glibc raises its mmap threshold after freeing a large block, which makes later picture
    // buffers cheaper: fixed here at what a running client reaches, so no case depends on the
    // ones that ran before it.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    for (const auto& [input, bytes] : Inputs()) {
        std::cout << input << ": " << bytes.size() << " bytes" << std::endl;
        using Case = void (*)(benchmark::State&, const std::string&);
        for (const auto& [decoder, run] :
             std::vector<std::pair<const char*, Case>>{{"client", BM_Client},
                                                       {"stb", BM_Stb},
                                                       {"client_frame_loop", BM_ClientFrameLoop}}) {
            auto* registered = benchmark::RegisterBenchmark(
                (std::string(decoder) + "/" + input).c_str(), run, input);
            registered->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Min);
            // Each of its iterations also waits out a whole decode, untimed.
            if (run == BM_ClientFrameLoop)
                registered->Iterations(300);
        }
    }
    // Defaults first, so that flags given on the command line override them.
    std::vector<char*> args{argv[0]};
    char repetitions[] = "--benchmark_repetitions=9";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_display_aggregates_only=true";
    args.insert(args.end(), {repetitions, interleaving, aggregates});
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* statistic : {"min", "median"})
        for (const auto& [input, bytes] : Inputs()) {
            const double stb = reporter.times[statistic]["stb/" + input];
            for (const char* decoder : {"client", "client_frame_loop"}) {
                const double ours = reporter.times[statistic][decoder + ("/" + input)];
                if (ours > 0 && stb > 0)
                    std::cout << "ratio " << decoder << " / stb, " << input << " (" << statistic
                              << ") = " << ours / stb << std::endl;
            }
        }
    benchmark::Shutdown();
    return 0;
}
