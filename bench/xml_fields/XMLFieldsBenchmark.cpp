// Field reads and appends through the exports, each timed in the same iteration as its baseline:
// a memcpy of the document's UTF-16 bytes into storage of its size. The counters give the call's
// time ("ns"), the baseline's ("memcpy_ns") and their ratio ("ratio"); "chars" is the document's
// length and "ns_per_char" the call's time per character, which shows whether a call stays linear
// in the document. Args: the document's number of fields, and the locale whose character set is
// the ANSI code page (0: the C locale, 1: C.UTF-8). ReadLastIntCodecOnly is the codec's search
// and extraction alone, on the text already converted: the part of a read that is no conversion.
//
// The machine is shared and noisy: run with repetitions and random interleaving and read the
// medians, e.g. --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ORVEXDLL.h"
#include "platform/WideText.h"
#include "xml/XMLFieldCodec.h"
#include "xml/XMLWorkingText.h"

namespace {

// "F00042": six characters, so that every field has the same length.
WideString Tag(char letter, int index) {
  char text[16];
  std::snprintf(text, sizeof text, "%c%05d", letter, index);
  WideString tag;
  for (const char* p = text; *p != 0; ++p)
    tag.push_back(static_cast<WCHAR>(*p));
  return tag;
}

WideString Ascii(const char* text) {
  WideString wide;
  for (const char* p = text; *p != 0; ++p)
    wide.push_back(static_cast<WCHAR>(*p));
  return wide;
}

struct Document {
  std::vector<WideString> tags;
  BSTR text = nullptr;
  ~Document() { SysFreeString(text); }
};

// A document of `count` fields as the append export writes them: "<F00042>42</F00042>" CR LF
// (one field is 20 characters), or with `other` "<T00042>café €42</T00042>" CR LF, whose text
// holds a character of Latin-1 and one beyond it.
void Build(Document& document, int count, bool other) {
  WideString text;
  for (int i = 0; i < count; ++i) {
    document.tags.push_back(Tag(other ? 'T' : 'F', i));
    const WideString& tag = document.tags.back();
    char number[16];
    std::snprintf(number, sizeof number, "%d", i);
    WideString value = Ascii(number);
    if (other) value = Ascii("caf") + WCHAR(0xE9) + Ascii(" ") + WCHAR(0x20AC) + value;
    text += Ascii("<") + tag + Ascii(">") + value + Ascii("</") + tag + Ascii(">\r\n");
  }
  document.text = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// Sets the locale for one benchmark and puts the one before it back.
class LocaleScope {
 public:
  explicit LocaleScope(int64_t which) : saved_(std::setlocale(LC_ALL, nullptr)) {
    ok_ = std::setlocale(LC_ALL, which == 0 ? "C" : "C.UTF-8") != nullptr;
  }
  ~LocaleScope() { std::setlocale(LC_ALL, saved_.c_str()); }
  bool ok() const { return ok_; }

 private:
  std::string saved_;
  bool ok_ = false;
};

// Each iteration times `batch` calls of the operation and `batch` memcpys of the document, in
// turns (every other iteration the memcpys go first), so that both see the same machine.
template <typename Operation>
void AgainstMemcpy(benchmark::State& state, BSTR document, Operation&& operation) {
  const size_t chars = SysStringLen(document);
  std::vector<WCHAR> copy(chars + 1);
  // Blocks of some tens of microseconds, so that reading the clock costs nothing that shows.
  const int batch = static_cast<int>(std::max<size_t>(1, 20000 / (chars + 1)));
  using Clock = std::chrono::steady_clock;
  const auto timed = [&](auto&& call) {
    const auto start = Clock::now();
    for (int i = 0; i < batch; ++i)
      call();
    return Clock::now() - start;
  };
  const auto memcpyOnce = [&] {
    std::memcpy(copy.data(), document, chars * sizeof(WCHAR));
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  };
  Clock::duration operationTime{};
  Clock::duration memcpyTime{};
  bool memcpyFirst = false;
  for (auto _ : state) {
    if (memcpyFirst) memcpyTime += timed(memcpyOnce);
    operationTime += timed(operation);
    if (!memcpyFirst) memcpyTime += timed(memcpyOnce);
    memcpyFirst = !memcpyFirst;
  }
  const double calls = static_cast<double>(state.iterations()) * batch;
  const double operationNs = std::chrono::duration<double, std::nano>(operationTime).count();
  const double memcpyNs = std::chrono::duration<double, std::nano>(memcpyTime).count();
  state.counters["chars"] = static_cast<double>(chars);
  state.counters["ns"] = operationNs / calls;
  state.counters["memcpy_ns"] = memcpyNs / calls;
  state.counters["ratio"] = memcpyNs > 0 ? operationNs / memcpyNs : 0;
  state.counters["ns_per_char"] = operationNs / calls / static_cast<double>(chars);
}

// The read of the last field: the whole document converted and searched.
void ReadLast(benchmark::State& state, bool other) {
  LocaleScope locale(state.range(1));
  if (!locale.ok()) return state.SkipWithError("no such locale");
  Document document;
  Build(document, static_cast<int>(state.range(0)), other);
  const WCHAR* tag = document.tags.back().c_str();
  AgainstMemcpy(state, document.text, [&] {
    if (other) {
      BSTR text = nullptr;
      benchmark::DoNotOptimize(_XML_ParseString(&document.text, tag, &text));
      SysFreeString(text);
    } else {
      benchmark::DoNotOptimize(_XML_ParseInt(&document.text, tag));
    }
  });
}

// The codec's own part of that read: the same search and extraction on the document's ANSI text,
// already converted, whose length the conversion gave.
void ReadLastIntCodecOnly(benchmark::State& state) {
  LocaleScope locale(state.range(1));
  if (!locale.ok()) return state.SkipWithError("no such locale");
  Document document;
  Build(document, static_cast<int>(state.range(0)), false);
  XMLWorkingText work;
  std::string tag;
  if (!work.Load(document.text) || !XML_ToThreadAnsi(document.tags.back().c_str(), tag)) {
    return state.SkipWithError("no working text");
  }
  AgainstMemcpy(state, document.text, [&] {
    int32_t value = 0;
    benchmark::DoNotOptimize(XML_ExtractInt(work.Text(), tag, &value));
    benchmark::DoNotOptimize(value);
  });
}

// An int field appended: the document converted, the field written, and the new document
// converted back (and freed again, as its host would).
void Append(benchmark::State& state, bool other) {
  LocaleScope locale(state.range(1));
  if (!locale.ok()) return state.SkipWithError("no such locale");
  Document document;
  Build(document, static_cast<int>(state.range(0)), other);
  const WideString tag = Tag('F', 99999);
  AgainstMemcpy(state, document.text, [&] {
    BSTR text = document.text;
    if (_XML_AddInt(&text, tag.c_str(), 12345) != 1) std::abort();
    SysFreeString(text);
  });
}

void ReadLastInt(benchmark::State& state) {
  ReadLast(state, false);
}
void ReadLastText(benchmark::State& state) {
  ReadLast(state, true);
}
void AppendInt(benchmark::State& state) {
  Append(state, false);
}
void AppendIntOntoText(benchmark::State& state) {
  Append(state, true);
}

// One field is 20 characters, the document of a single one the short document of the targets;
// 10,000 fields are the long one. 21,845 fields of 24 characters reach 524,280 characters, just
// under the capacity.
void IntDocuments(benchmark::internal::Benchmark* b) {
  b->ArgNames({"fields", "utf8"});
  for (int64_t utf8 : {0, 1}) {
    for (int64_t count : {1, 100, 10000, 21845})
      b->Args({count, utf8});
  }
}

// Text of other characters, at two lengths a factor of ten apart: linear in the length.
void TextDocuments(benchmark::internal::Benchmark* b) {
  b->ArgNames({"fields", "utf8"});
  for (int64_t utf8 : {0, 1}) {
    for (int64_t count : {1000, 10000})
      b->Args({count, utf8});
  }
}

// The whole task: 10,000 fields appended to an empty document through the export, then each
// read back by tag; the counters give the mean time of one append and of one read.
void BuildAndReadTenThousand(benchmark::State& state) {
  constexpr int kCount = 10000;
  std::vector<WideString> tags;
  for (int i = 0; i < kCount; ++i)
    tags.push_back(Tag('F', i));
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

BENCHMARK(ReadLastInt)->Apply(IntDocuments);
BENCHMARK(ReadLastIntCodecOnly)->Apply(IntDocuments);
BENCHMARK(AppendInt)->Apply(IntDocuments);
BENCHMARK(ReadLastText)->Apply(TextDocuments);
BENCHMARK(AppendIntOntoText)->Apply(TextDocuments);
BENCHMARK(BuildAndReadTenThousand)->Unit(benchmark::kMillisecond)->Iterations(1);
