#pragma once
// Translation of the DDS binding's failures into this library's DdsException.
//
// Every DDS entity constructor runs its binding calls through TranslateDdsError, so a caller
// sees one exception type whatever the binding threw, with the constructor as throw site.

#include <exception>
#include <string>
#include <utility>

#include <dds/core/Exception.hpp>

#include "davazad/common/log/logger.hpp"

namespace davazad::common {

// Where a translated exception is reported as thrown.
struct DdsThrowSite {
  const char* file;
  const char* function;
  int line;
};

// The throw site of the enclosing function, for TranslateDdsError.
#define DAVAZAD_DDS_THROW_SITE \
  ::davazad::common::DdsThrowSite { __FILE__, __PRETTY_FUNCTION__, __LINE__ }

// "Catch dds::core exception. Class:<className>, Message:<what>"
std::string DdsErrorText(const char* className, const char* what);

// Logs the failure at ERROR when a logger exists and throws DdsException from the site.
[[noreturn]] void ThrowDdsError(Logger* logger, const DdsThrowSite& site, const char* className,
                                const char* what);

// Returns body(); if it throws a DDS binding exception or a std::exception, returns
// onError(className, what) instead. The handlers are tried in a fixed order and the class
// name is that of the handler which took the exception; anything else passes through.
template <typename Body, typename OnError>
auto CatchDdsError(Body&& body, OnError&& onError) -> decltype(body()) {
  try {
    return body();
  } catch (const dds::core::Error& e) {
    return onError("::dds::core::Error", e.what());
  } catch (const dds::core::InvalidArgumentError& e) {
    return onError("::dds::core::InvalidArgumentError", e.what());
  } catch (const dds::core::TimeoutError& e) {
    return onError("::dds::core::TimeoutError", e.what());
  } catch (const dds::core::UnsupportedError& e) {
    return onError("::dds::core::UnsupportedError", e.what());
  } catch (const dds::core::AlreadyClosedError& e) {
    return onError("::dds::core::AlreadyClosedError", e.what());
  } catch (const dds::core::IllegalOperationError& e) {
    return onError("::dds::core::IllegalOperationError", e.what());
  } catch (const dds::core::NotEnabledError& e) {
    return onError("::dds::core::NotEnabledError", e.what());
  } catch (const dds::core::PreconditionNotMetError& e) {
    return onError("::dds::core::PreconditionNotMetError", e.what());
  } catch (const dds::core::ImmutablePolicyError& e) {
    return onError("::dds::core::ImmutablePolicyError", e.what());
  } catch (const dds::core::InconsistentPolicyError& e) {
    return onError("::dds::core::InconsistentPolicyError", e.what());
  } catch (const dds::core::OutOfResourcesError& e) {
    return onError("::dds::core::OutOfResourcesError", e.what());
  } catch (const dds::core::InvalidDowncastError& e) {
    return onError("::dds::core::InvalidDowncastError", e.what());
  } catch (const dds::core::NullReferenceError& e) {
    return onError("::dds::core::NullReferenceError", e.what());
  } catch (const dds::core::InvalidDataError& e) {
    return onError("::dds::core::InvalidDataError", e.what());
  } catch (const dds::core::Exception& e) {
    return onError("::dds::core::Exception", e.what());
  } catch (const std::exception& e) {
    return onError("std::exception", e.what());
  }
}

// Runs body(); a DDS binding or standard failure is logged and rethrown as DdsException
// thrown from site.
template <typename Body>
void TranslateDdsError(Logger* logger, const DdsThrowSite& site, Body&& body) {
  CatchDdsError(std::forward<Body>(body), [&](const char* className, const char* what) {
    ThrowDdsError(logger, site, className, what);
  });
}

}  // namespace davazad::common
