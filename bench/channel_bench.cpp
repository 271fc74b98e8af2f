// Cost of publishing the 500 Hz command through the channel layer: the binding's own write
// ("baseline") against the typed writer and the channel publisher, with no reader attached.
// Runs in a loopback-only network namespace (scripts/run-bench.sh); every participant is on "lo".

#include <benchmark/benchmark.h>

#include <memory>

#include "davazad/common/dds/dds_factory_model.hpp"
#include "davazad/common/dds/dds_topic.hpp"
#include "davazad/common/dds/dds_writer.hpp"
#include "davazad/robot/channel/channel_factory.hpp"
#include "davazad/robot/channel/channel_publisher.hpp"
#include "idl/hg/davazad_hg.hpp"

namespace {

using Message = davazad_hg::msg::dds_::LowCmd_;
using namespace davazad::common;

// Builds three writers on the one topic "rt/benchcmd" in this order: the binding's DataWriter, our
// DdsWriter (both created from the factory model on "lo"), then the channel publisher once the
// channel factory is set up for domain 0 on "lo".
struct Setup {
  Setup() {
    model.Init(0, davazad::robot::MakeNetworkInterfaceConfig("lo"));
    topic = std::make_shared<DdsTopic<Message>>(model.GetParticipant(), "rt/benchcmd",
                                                model.GetTopicQos());
    // The writer starts from the publisher's default writer QoS with the model's writer QoS copied
    // over it, so the baseline writer gets the same settings as DdsWriter.
    dds::pub::qos::DataWriterQos qos = model.GetPublisher()->GetNative().default_datawriter_qos();
    model.GetWriterQos().CopyToNativeQos(qos);
    native =
        dds::pub::DataWriter<Message>(model.GetPublisher()->GetNative(), topic->GetNative(), qos);
    writer =
        std::make_unique<DdsWriter<Message>>(model.GetPublisher(), topic, model.GetWriterQos());
    // The channel factory is initialized before the publisher's InitChannel is called.
    davazad::robot::ChannelFactory::Instance()->Init(0, "lo");
    publisher.InitChannel();
  }

  DdsFactoryModel model;
  DdsTopicPtr<Message> topic;
  // It starts as a null handle because the real writer can only be made in the constructor body,
  // once the topic and QoS exist.
  dds::pub::DataWriter<Message> native{dds::core::null};
  std::unique_ptr<DdsWriter<Message>> writer;
  davazad::robot::ChannelPublisher<Message> publisher{"rt/benchcmd"};
};

// A function-local static: whichever benchmark runs first builds the setup, and all three reuse
// its participant, topic and writers.
Setup& Shared() {
  static Setup setup;
  return setup;
}

void BM_NativeWrite(benchmark::State& state) {
  Setup& s = Shared();
  Message msg;
  for (auto _ : state) {
    // The baseline discards the write's result. The two wrappers below pass theirs to
    // DoNotOptimize.
    s.native.write(msg);
  }
}

void BM_DdsWriterWrite(benchmark::State& state) {
  Setup& s = Shared();
  Message msg;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.writer->Write(msg, 0));
  }
}

void BM_ChannelPublisherWrite(benchmark::State& state) {
  Setup& s = Shared();
  Message msg;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.publisher.Write(msg, 0));
  }
}

// All three names share one group prefix, so the baseline and both variants are reported together.
BENCHMARK(BM_NativeWrite)->Name("channel_write_hg_lowcmd/baseline");
BENCHMARK(BM_DdsWriterWrite)->Name("channel_write_hg_lowcmd/dds_writer");
BENCHMARK(BM_ChannelPublisherWrite)->Name("channel_write_hg_lowcmd/channel_publisher");

}  // namespace

BENCHMARK_MAIN();
