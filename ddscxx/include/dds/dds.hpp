#pragma once
// The whole binding.

#include "dds/core/Exception.hpp"
#include "dds/core/Reference.hpp"
#include "dds/core/TEntityQos.hpp"
#include "dds/core/policy/CorePolicy.hpp"
#include "dds/core/status/State.hpp"
#include "dds/core/status/Status.hpp"
#include "dds/domain/DomainParticipant.hpp"
#include "dds/pub/DataWriter.hpp"
#include "dds/pub/Publisher.hpp"
#include "dds/sub/DataReader.hpp"
#include "dds/sub/DataReaderListener.hpp"
#include "dds/sub/LoanedSamples.hpp"
#include "dds/sub/Subscriber.hpp"
#include "dds/topic/Topic.hpp"
