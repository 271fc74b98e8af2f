// The sertype and serdata of our topic types: libddsc calls these to turn samples into
// serialized data and back. Samples are fixed-size images; a serdata keeps the serialized
// bytes and, for received data, the decoded sample, so that decoding happens once and a
// sample that does not decode is dropped on arrival instead of reaching a reader.

#include <cstdlib>
#include <functional>
#include <new>

#include <dds/dds.h>
#include <dds/ddsi/ddsi_serdata.h>
#include <dds/ddsi/ddsi_sertype.h>
#include <dds/ddsi/ddsi_typelib.h>
#include <dds/ddsi/q_radmin.h>
#include <dds/ddsrt/heap.h>

#include "dds/core/Exception.hpp"
#include "org/eclipse/cyclonedds/topic/TypeSupport.hpp"

namespace org::eclipse::cyclonedds::topic {

namespace {

constexpr size_t header_size = 4;

struct Sertype {
  ddsi_sertype c;
  const TypeSupport* ts;
  int xcdr_version;
  uint32_t ser_size;  // every sample of these types has this serialized size
};

struct Serdata {
  ddsi_serdata c;
  uint32_t size;         // serialized size, header included
  void* sample;          // decoded sample of received data, else null
  unsigned char* bytes;  // serialized form, zero-padded to a multiple of 4
};

const Sertype* as_sertype(const ddsi_sertype* t) { return reinterpret_cast<const Sertype*>(t); }
const Serdata* as_serdata(const ddsi_serdata* d) { return reinterpret_cast<const Serdata*>(d); }

size_t align16(size_t n) { return (n + 15) & ~size_t(15); }
size_t align4(size_t n) { return (n + 3) & ~size_t(3); }

extern const ddsi_serdata_ops serdata_ops;

// One allocation holds the serdata, the decoded sample (if any) and the bytes.
Serdata* alloc_serdata(const ddsi_sertype* type, ddsi_serdata_kind kind, size_t size,
                       bool with_sample) {
  const size_t sample_size = with_sample ? align16(as_sertype(type)->ts->sample_size) : 0;
  const size_t bytes_size = align4(size);
  void* mem = ddsrt_malloc_s(align16(sizeof(Serdata)) + sample_size + bytes_size);
  if (!mem) return nullptr;
  auto* d = new (mem) Serdata();
  ddsi_serdata_init(&d->c, type, kind);
  d->c.hash = type->serdata_basehash;  // keyless: every sample is the one instance
  d->size = static_cast<uint32_t>(size);
  unsigned char* base = static_cast<unsigned char*>(mem) + align16(sizeof(Serdata));
  d->sample = with_sample ? base : nullptr;
  d->bytes = base + sample_size;
  if (bytes_size > size) std::memset(d->bytes + size, 0, bytes_size - size);
  return d;
}

// A keyless key: just an encapsulation header.
ddsi_serdata* make_key(const ddsi_sertype* type) {
  Serdata* d = alloc_serdata(type, SDK_KEY, header_size, false);
  if (!d) return nullptr;
  const unsigned char id = as_sertype(type)->xcdr_version == 2 ? 0x07 : 0x01;
  const unsigned char header[header_size] = {0, id, 0, 0};
  std::memcpy(d->bytes, header, header_size);
  return &d->c;
}

// Received data: decode once; data that does not decode is refused here.
ddsi_serdata* finish_received(Serdata* d) {
  const TypeSupport* ts = as_sertype(d->c.type)->ts;
  std::memset(d->sample, 0, ts->sample_size);
  if (!ts->deserialize(d->sample, d->bytes, d->size)) {
    ddsrt_free(d);
    return nullptr;
  }
  return &d->c;
}

// --- serdata operations ---

bool sd_eqkey(const ddsi_serdata*, const ddsi_serdata*) { return true; }

uint32_t sd_get_size(const ddsi_serdata* d) { return as_serdata(d)->size; }

void sd_free(ddsi_serdata* d) { ddsrt_free(d); }

ddsi_serdata* sd_from_ser(const ddsi_sertype* type, ddsi_serdata_kind kind,
                          const nn_rdata* fragchain, size_t size) {
  if (kind != SDK_DATA) return make_key(type);
  if (size < header_size || size > UINT32_MAX) return nullptr;
  Serdata* d = alloc_serdata(type, kind, size, true);
  if (!d) return nullptr;
  // Fragments arrive in order and may overlap; copy each byte once.
  uint32_t off = 0;
  for (const nn_rdata* f = fragchain; f != nullptr && off < size; f = f->nextfrag) {
    if (f->min > off) {  // a gap cannot be filled
      ddsrt_free(d);
      return nullptr;
    }
    if (f->maxp1 > off) {
      const uint32_t end = f->maxp1 < size ? f->maxp1 : static_cast<uint32_t>(size);
      const unsigned char* payload = NN_RMSG_PAYLOADOFF(f->rmsg, NN_RDATA_PAYLOAD_OFF(f));
      std::memcpy(d->bytes + off, payload + (off - f->min), end - off);
      off = end;
    }
  }
  if (off < size) {
    ddsrt_free(d);
    return nullptr;
  }
  return finish_received(d);
}

ddsi_serdata* sd_from_ser_iov(const ddsi_sertype* type, ddsi_serdata_kind kind,
                              ddsrt_msg_iovlen_t niov, const ddsrt_iovec_t* iov, size_t size) {
  if (kind != SDK_DATA) return make_key(type);
  if (size < header_size || size > UINT32_MAX) return nullptr;
  Serdata* d = alloc_serdata(type, kind, size, true);
  if (!d) return nullptr;
  size_t off = 0;
  for (ddsrt_msg_iovlen_t i = 0; i < niov && off < size; i++) {
    const size_t n = iov[i].iov_len < size - off ? iov[i].iov_len : size - off;
    std::memcpy(d->bytes + off, iov[i].iov_base, n);
    off += n;
  }
  if (off < size) {
    ddsrt_free(d);
    return nullptr;
  }
  return finish_received(d);
}

ddsi_serdata* sd_from_keyhash(const ddsi_sertype* type, const ddsi_keyhash*) {
  return make_key(type);
}

ddsi_serdata* sd_from_sample(const ddsi_sertype* type, ddsi_serdata_kind kind, const void* sample) {
  if (kind != SDK_DATA) return make_key(type);
  const Sertype* st = as_sertype(type);
  Serdata* d = alloc_serdata(type, kind, st->ser_size, false);
  if (!d) return nullptr;
  if (!st->ts->serialize(sample, d->bytes, st->ser_size, st->xcdr_version)) {
    ddsrt_free(d);
    return nullptr;
  }
  return &d->c;
}

void sd_to_ser(const ddsi_serdata* d, size_t off, size_t sz, void* buf) {
  std::memcpy(buf, as_serdata(d)->bytes + off, sz);
}

ddsi_serdata* sd_to_ser_ref(const ddsi_serdata* d, size_t off, size_t sz, ddsrt_iovec_t* ref) {
  ref->iov_base = as_serdata(d)->bytes + off;
  ref->iov_len = static_cast<ddsrt_iov_len_t>(sz);
  return ddsi_serdata_ref(d);
}

void sd_to_ser_unref(ddsi_serdata* d, const ddsrt_iovec_t*) { ddsi_serdata_unref(d); }

bool sd_to_sample(const ddsi_serdata* dc, void* sample, void**, void*) {
  const Serdata* d = as_serdata(dc);
  const TypeSupport* ts = as_sertype(d->c.type)->ts;
  if (d->c.kind != SDK_DATA) {
    std::memset(sample, 0, ts->sample_size);
    return true;
  }
  if (d->sample) {
    std::memcpy(sample, d->sample, ts->sample_size);
    return true;
  }
  // Written in this process: decode the bytes that were produced here.
  std::memset(sample, 0, ts->sample_size);
  return ts->deserialize(sample, d->bytes, d->size);
}

ddsi_serdata* sd_to_untyped(const ddsi_serdata* d) {
  ddsi_serdata* k = make_key(d->type);
  if (k) k->type = nullptr;
  return k;
}

bool sd_untyped_to_sample(const ddsi_sertype* type, const ddsi_serdata*, void* sample, void**,
                          void*) {
  std::memset(sample, 0, as_sertype(type)->ts->sample_size);
  return true;
}

size_t sd_print(const ddsi_sertype*, const ddsi_serdata*, char* buf, size_t size) {
  if (size > 0) buf[0] = '\0';
  return 0;
}

void sd_get_keyhash(const ddsi_serdata*, ddsi_keyhash* buf, bool) {
  std::memset(buf->value, 0, sizeof(buf->value));
}

const ddsi_serdata_ops serdata_ops = {
    sd_eqkey,        sd_get_size,    sd_from_ser,    sd_from_ser_iov,
    sd_from_keyhash, sd_from_sample, sd_to_ser,      sd_to_ser_ref,
    sd_to_ser_unref, sd_to_sample,   sd_to_untyped,  sd_untyped_to_sample,
    sd_free,         sd_print,       sd_get_keyhash,
#ifdef DDS_HAS_SHM
    nullptr,         nullptr,
#endif
};

// --- sertype operations ---

void st_free(ddsi_sertype* t) {
  ddsi_sertype_fini(t);
  delete reinterpret_cast<Sertype*>(t);
}

void st_zero_samples(const ddsi_sertype* t, void* samples, size_t count) {
  std::memset(samples, 0, as_sertype(t)->ts->sample_size * count);
}

void st_realloc_samples(void** ptrs, const ddsi_sertype* t, void* old, size_t oldcount,
                        size_t count) {
  const size_t sz = as_sertype(t)->ts->sample_size;
  auto* mem = static_cast<char*>(ddsrt_realloc(old, sz * count));
  if (count > oldcount) std::memset(mem + sz * oldcount, 0, sz * (count - oldcount));
  for (size_t i = 0; i < count; i++) ptrs[i] = mem + sz * i;
}

void st_free_samples(const ddsi_sertype*, void** ptrs, size_t, dds_free_op_t op) {
  // Samples hold no memory of their own; only the array itself may go.
  if (op & DDS_FREE_ALL_BIT) ddsrt_free(ptrs[0]);
}

bool st_equal(const ddsi_sertype* a, const ddsi_sertype* b) {
  return as_sertype(a)->ts == as_sertype(b)->ts &&
         as_sertype(a)->xcdr_version == as_sertype(b)->xcdr_version;
}

uint32_t st_hash(const ddsi_sertype* t) {
  return static_cast<uint32_t>(std::hash<const void*>()(as_sertype(t)->ts));
}

ddsi_sertype_cdr_data blob(const uint8_t* data, size_t size) {
  return ddsi_sertype_cdr_data{static_cast<uint32_t>(size), const_cast<uint8_t*>(data)};
}

ddsi_typeinfo_t* st_type_info(const ddsi_sertype* t) {
  size_t size = 0;
  const uint8_t* data = as_sertype(t)->ts->type_info(size);
  ddsi_sertype_cdr_data b = blob(data, size);
  return ddsi_typeinfo_deser(&b);
}

ddsi_typemap_t* st_type_map(const ddsi_sertype* t) {
  size_t size = 0;
  const uint8_t* data = as_sertype(t)->ts->type_map(size);
  ddsi_sertype_cdr_data b = blob(data, size);
  return ddsi_typemap_deser(&b);
}

ddsi_typeid_t* st_type_id(const ddsi_sertype* t, ddsi_typeid_kind_t kind) {
  ddsi_typeinfo_t* info = st_type_info(t);
  if (!info) return nullptr;
  ddsi_typeid_t* id = ddsi_typeinfo_typeid(info, kind);
  ddsi_typeinfo_fini(info);
  ddsrt_free(info);
  return id;
}

extern const ddsi_sertype_ops sertype_ops;

Sertype* new_sertype(const TypeSupport& ts, int xcdr_version) {
  const size_t size = ts.serialized_size(xcdr_version);
  if (size < header_size || size > UINT32_MAX)
    throw dds::core::InvalidDataError(std::string("cannot size the serialized form of ") +
                                      ts.type_name);
  auto* st = new Sertype();
  ddsi_sertype_init_flags(&st->c, ts.type_name, &sertype_ops, &serdata_ops,
                          DDSI_SERTYPE_FLAG_TOPICKIND_NO_KEY | DDSI_SERTYPE_FLAG_FIXED_SIZE);
  st->c.allowed_data_representation =
      DDS_DATA_REPRESENTATION_FLAG_XCDR1 | DDS_DATA_REPRESENTATION_FLAG_XCDR2;
  st->ts = &ts;
  st->xcdr_version = xcdr_version;
  st->ser_size = static_cast<uint32_t>(size);
  return st;
}

// A writer's data representation picks the encoding: a sertype of its own for XCDR2.
ddsi_sertype* st_derive(const ddsi_sertype* base, dds_data_representation_id_t repr,
                        dds_type_consistency_enforcement_qospolicy_t) {
  const int version = repr == DDS_DATA_REPRESENTATION_XCDR2 ? 2 : 1;
  const Sertype* b = as_sertype(base);
  if (b->xcdr_version == version) return const_cast<ddsi_sertype*>(base);
  Sertype* d;
  try {
    d = new_sertype(*b->ts, version);
  } catch (...) {
    return nullptr;
  }
  ddsrt_atomic_stvoidp(&d->c.gv, ddsrt_atomic_ldvoidp(&base->gv));
  // Initialisation counts one reference for whoever registers a sertype; a derived one is not
  // registered, and the writer's own reference is its only one, so it is freed with the writer.
  ddsrt_atomic_st32(&d->c.flags_refc, 0);
  return &d->c;
}

size_t st_get_serialized_size(const ddsi_sertype* t, const void*) {
  return as_sertype(t)->ser_size;
}

bool st_serialize_into(const ddsi_sertype* t, const void* sample, void* dst, size_t dst_size) {
  const Sertype* st = as_sertype(t);
  return dst_size >= st->ser_size && st->ts->serialize(sample, dst, st->ser_size, st->xcdr_version);
}

const ddsi_sertype_ops sertype_ops = {
    ddsi_sertype_v0,
    nullptr,
    st_free,
    st_zero_samples,
    st_realloc_samples,
    st_free_samples,
    st_equal,
    st_hash,
    st_type_id,
    st_type_map,
    st_type_info,
    st_derive,
    st_get_serialized_size,
    st_serialize_into,
};

}  // namespace

ddsi_sertype* make_sertype(const TypeSupport& ts) { return &new_sertype(ts, 1)->c; }

}  // namespace org::eclipse::cyclonedds::topic
