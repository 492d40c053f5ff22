#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

// One test vector of docs/fair-shuffle.md: its lines "key value" by key ("game", "seed",
// "commitment", "deck", and for a reshuffle "pile" and "reshuffled").
struct FairShuffleVector {
    std::string name;
    std::map<std::string, std::string> values;

    const std::string& operator[](const std::string& key) const { return values.at(key); }
    bool has(const std::string& key) const { return values.count(key) > 0; }
};

// The vectors of the document's "vectors" block, in order; none when the file or block is
// missing, which the caller's test reports. The build passes the path as
// MARIGOLDS_FAIR_SHUFFLE_DOC.
inline std::vector<FairShuffleVector> ReadFairShuffleVectors(const std::string& path) {
    std::ifstream in(path);
    std::vector<FairShuffleVector> vectors;
    std::string line;
    bool inBlock = false;
    while (std::getline(in, line)) {
        if (!inBlock) {
            inBlock = line == "```vectors";
            continue;
        }
        if (line == "```")
            break;
        std::istringstream words(line);
        std::string key, value;
        if (!(words >> key >> value))
            continue;
        if (key == "vector")
            vectors.push_back({value, {}});
        else if (!vectors.empty())
            vectors.back().values[key] = value;
    }
    return vectors;
}

} // namespace testing_support
