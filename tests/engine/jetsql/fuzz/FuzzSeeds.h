#pragma once
// The fuzz target's entry points and its starting inputs: every statement of
// the corpus, the stored queries, the rows and a few criteria texts.

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <vector>

std::vector<QByteArray> fuzzSeeds();

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
