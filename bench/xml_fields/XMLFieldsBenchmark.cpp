// A document of int fields built and read back through the exports, against the document's
// length (in fields; the counter "chars" gives its characters). Each figure stands next to its
// baseline: the conversions the call must make anyway, the document from UTF-16 to the ANSI
// code page for a read, and back again for an append, each into new storage as a call makes
// them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ORVEXDLL.h"
#include "platform/CodePages.h"

namespace {

// "F00042": six characters, so that every field has the same length.
WideString Tag(int index) {
  char text[16];
  std::snprintf(text, sizeof text, "F%05d", index);
  WideString tag;
  for (const char* p = text; *p != 0; ++p)
    tag.push_back(static_cast<WCHAR>(*p));
  return tag;
}

struct Fields {
  std::vector<WideString> tags;
  BSTR document = nullptr;
  ~Fields() { SysFreeString(document); }
};

// A document of `count` fields as the append export writes them: "<F00042>42</F00042>" CR LF.
void Build(Fields& fields, int count) {
  WideString text;
  for (int i = 0; i < count; ++i) {
    fields.tags.push_back(Tag(i));
    const WideString& tag = fields.tags.back();
    char value[16];
    std::snprintf(value, sizeof value, "%d", i);
    text += WideString(1, '<') + tag + WCHAR('>');
    for (const char* p = value; *p != 0; ++p)
      text.push_back(static_cast<WCHAR>(*p));
    text += WideString(1, '<') + WCHAR('/') + tag + WCHAR('>') + WCHAR('\r') + WCHAR('\n');
  }
  fields.document = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

void SetLength(benchmark::State& state, BSTR document) {
  state.counters["chars"] = static_cast<double>(SysStringLen(document));
}

void Append(benchmark::State& state) {
  Fields fields;
  Build(fields, static_cast<int>(state.range(0)));
  const WideString tag = Tag(99999);
  for (auto _ : state) {
    BSTR document = fields.document;
    benchmark::DoNotOptimize(_XML_AddInt(&document, tag.c_str(), 12345));
    SysFreeString(document);
  }
  SetLength(state, fields.document);
}

void AppendBaseline(benchmark::State& state) {
  Fields fields;
  Build(fields, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string ansi;
    WideString wide;
    WideToAnsi(CodePage::Thread, fields.document, SysStringLen(fields.document), ansi);
    AnsiToWide(CodePage::Thread, ansi.data(), ansi.size(), wide);
    benchmark::DoNotOptimize(wide.data());
  }
  SetLength(state, fields.document);
}

// Reads every field in turn, so a read finds its tag on average half-way into the document.
void Read(benchmark::State& state) {
  Fields fields;
  const int count = static_cast<int>(state.range(0));
  Build(fields, count);
  int next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(_XML_ParseInt(&fields.document, fields.tags[next].c_str()));
    if (++next == count) next = 0;
  }
  SetLength(state, fields.document);
}

// The read of the last field: the whole document searched.
void ReadLast(benchmark::State& state) {
  Fields fields;
  const int count = static_cast<int>(state.range(0));
  Build(fields, count);
  for (auto _ : state)
    benchmark::DoNotOptimize(_XML_ParseInt(&fields.document, fields.tags.back().c_str()));
  SetLength(state, fields.document);
}

void ReadBaseline(benchmark::State& state) {
  Fields fields;
  Build(fields, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string ansi;
    WideToAnsi(CodePage::Thread, fields.document, SysStringLen(fields.document), ansi);
    benchmark::DoNotOptimize(ansi.data());
  }
  SetLength(state, fields.document);
}

// 24 characters a field: 21,845 fields reach 524,280 characters, just under the capacity.
void Lengths(benchmark::internal::Benchmark* b) {
  for (int count : {1, 10, 100, 1000, 10000, 21845})
    b->Arg(count);
}

// The whole task: 10,000 fields appended to an empty document through the export, then each
// read back by tag; the counters give the mean time of one append and of one read.
void BuildAndReadTenThousand(benchmark::State& state) {
  constexpr int kCount = 10000;
  std::vector<WideString> tags;
  for (int i = 0; i < kCount; ++i)
    tags.push_back(Tag(i));
  double appendSeconds = 0;
  double readSeconds = 0;
  for (auto _ : state) {
    BSTR document = nullptr;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCount; ++i) {
      BSTR old = document;
      if (_XML_AddInt(&document, tags[i].c_str(), i) != 1) std::abort();
      SysFreeString(old);
    }
    const auto appended = std::chrono::steady_clock::now();
    for (int i = 0; i < kCount; ++i) {
      if (_XML_ParseInt(&document, tags[i].c_str()) != i) std::abort();
    }
    const auto read = std::chrono::steady_clock::now();
    SysFreeString(document);
    appendSeconds += std::chrono::duration<double>(appended - start).count();
    readSeconds += std::chrono::duration<double>(read - appended).count();
  }
  const double calls = static_cast<double>(state.iterations()) * kCount;
  state.counters["append_us"] = appendSeconds / calls * 1e6;
  state.counters["read_us"] = readSeconds / calls * 1e6;
}

}  // namespace

BENCHMARK(Append)->Apply(Lengths);
BENCHMARK(AppendBaseline)->Apply(Lengths);
BENCHMARK(Read)->Apply(Lengths);
BENCHMARK(ReadLast)->Apply(Lengths);
BENCHMARK(ReadBaseline)->Apply(Lengths);
BENCHMARK(BuildAndReadTenThousand)->Unit(benchmark::kMillisecond)->Iterations(1);
