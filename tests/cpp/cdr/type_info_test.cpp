// Member-property tables, and the XTypes type information of the topic types: parsed by
// libddsc, equal to idlc's output, identifiers that are the MD5 of their TypeObjects.

#include <dds/dds.h>
#include <dds/ddsi/ddsi_xqos.h>
#include <dds/ddsi/ddsi_typelib.h>
#include <dds/ddsi/ddsi_xt_impl.h>
#include <dds/ddsrt/heap.h>
#include <dds/ddsrt/md5.h>

#include <algorithm>
#include <string>
#include <thread>
#include <tuple>

#include "cdr_support.hpp"

namespace cdr_test {
namespace {

using cdr::bit_bound;
using cdr::entity_properties;

// ---- member-property tables ----

std::vector<std::tuple<uint32_t, uint32_t, bit_bound>> shape(
    const std::vector<entity_properties>& t) {
  // Keeps only depth, member id and bit bound from each entry, so the comparison ignores presence
  // and other flags.
  std::vector<std::tuple<uint32_t, uint32_t, bit_bound>> out;
  for (const entity_properties& e : t) out.emplace_back(e.depth, e.m_id, e.e_bb);
  return out;
}

// The table is a flattened pre-order tree. The root is at depth 0 and the members at depth 1. A
// struct member's own members follow it at depth 2, and their ids restart at 0. Members that hold
// a struct carry bb_unset; arrays of primitives carry their element's bound.
TEST(TypeProps, Go2LowCmdTable) {
  const auto b1 = bit_bound::bb_8_bits, b2 = bit_bound::bb_16_bits, b4 = bit_bound::bb_32_bits,
             b0 = bit_bound::bb_unset;
  const std::vector<std::tuple<uint32_t, uint32_t, bit_bound>> expected = {
      {0, 0, b0},                                                                 // root
      {1, 0, b1},  {1, 1, b1},  {1, 2, b1}, {1, 3, b4}, {1, 4, b4},  {1, 5, b2},  // head..bandwidth
      {1, 6, b0},                                                                 // motor_cmd
      {2, 0, b1},  {2, 1, b4},  {2, 2, b4}, {2, 3, b4}, {2, 4, b4},  {2, 5, b4},
      {2, 6, b4},  {1, 7, b0},  // bms_cmd
      {2, 0, b1},  {2, 1, b1},  {1, 8, b1}, {1, 9, b1}, {1, 10, b1}, {1, 11, b1},
      {1, 12, b4}, {1, 13, b4},
  };
  auto& t = cdr::get_type_props<go::LowCmd_>();
  EXPECT_EQ(shape(t), expected);
  // Only the root is marked must_understand. Every member, nested ones included, is final,
  // mandatory and not a key.
  EXPECT_TRUE(t[0].must_understand);
  for (size_t i = 1; i < t.size(); ++i) {
    EXPECT_FALSE(t[i].must_understand);
    EXPECT_FALSE(t[i].is_optional);
    EXPECT_FALSE(t[i].is_key);
    EXPECT_EQ(t[i].e_ext, cdr::extensibility::ext_final);
  }
}

// Members and where nested tables sit, per topic type; members are walked via the links that
// the streams follow, so this also checks the tree.
template <typename T>
void check_tree(size_t members, std::vector<uint32_t> nested_after) {
  // Starting at the root's first child and following next_entity must yield the ids 0 to members -
  // 1 in order. The nested depth-2 entries in the same table must therefore be stepped over. For
  // go LowCmd_ this gives 14 members, and only motor_cmd (6) and bms_cmd (7) have children.
  SCOPED_TRACE(oracle<T>::type_name);
  auto& t = cdr::get_type_props<T>();
  std::vector<uint32_t> ids, with_nested;
  for (entity_properties* e = cdr::first_entity(&t[0]); e; e = cdr::next_entity(e)) {
    ids.push_back(e->m_id);
    if (cdr::first_entity(e)) with_nested.push_back(e->m_id);
  }
  ASSERT_EQ(ids.size(), members);
  for (uint32_t i = 0; i < members; ++i) EXPECT_EQ(ids[i], i);
  EXPECT_EQ(with_nested, nested_after);
}

TEST(TypeProps, TopicTypeTrees) {
  check_tree<go::LowCmd_>(14, {6, 7});
  check_tree<go::LowState_>(22, {6, 7, 8});
  check_tree<go::SportModeState_>(16, {0, 2, 15});
  check_tree<go::WirelessController_>(5, {});
  check_tree<hg::LowCmd_>(5, {2});
  check_tree<hg::LowState_>(9, {4, 5});
}

TEST(TypeProps, BitBoundsFollowTheElementType) {
  // Searches only the top-level members of a type by id. bb_64_bits is returned when no member
  // matches; no expectation here uses that value, so a missing id fails the check.
  auto bb_of = [](std::vector<entity_properties>& t, uint32_t id) {
    for (entity_properties* e = cdr::first_entity(&t[0]); e; e = cdr::next_entity(e))
      if (e->m_id == id) return e->e_bb;
    return bit_bound::bb_64_bits;
  };
  // The same member id has different bounds in the two IMUState_ types: 8 bits for go, 16 bits for
  // hg.
  EXPECT_EQ(bb_of(cdr::get_type_props<go::IMUState_>(), 4), bit_bound::bb_8_bits);
  EXPECT_EQ(bb_of(cdr::get_type_props<hg::IMUState_>(), 4), bit_bound::bb_16_bits);
  auto& w = cdr::get_type_props<go::WirelessController_>();
  for (uint32_t id = 0; id < 4; ++id) EXPECT_EQ(bb_of(w, id), bit_bound::bb_32_bits);
  EXPECT_EQ(bb_of(w, 4), bit_bound::bb_16_bits);
  EXPECT_EQ(bb_of(cdr::get_type_props<go::BmsState_>(), 4), bit_bound::bb_32_bits);  // current
}

// Encoding marks is_present in the calling thread's table, and the earlier reference sees the
// marks. A later get_type_props on the same thread returns the same object with every mark
// cleared. Anyone holding the reference across an encode therefore sees stale presence until the
// next call.
TEST(TypeProps, SameTablePerThreadWithPresenceCleared) {
  auto& first = cdr::get_type_props<hg::LowState_>();
  encode(random_value<hg::LowState_>(1), encoding_version::xcdr_v2);
  auto any_present = [](const std::vector<entity_properties>& t) {
    return std::any_of(t.begin(), t.end(), [](const entity_properties& e) { return e.is_present; });
  };
  EXPECT_TRUE(any_present(first));  // the encoding marked what it met
  auto& again = cdr::get_type_props<hg::LowState_>();
  EXPECT_EQ(&again, &first);
  EXPECT_FALSE(any_present(again));
}

// A second thread gets a different table with the same shape. The shape is copied inside that
// thread; after the join only its address is compared.
TEST(TypeProps, EachThreadHasItsOwnEqualTable) {
  auto& mine = cdr::get_type_props<go::SportModeState_>();
  const std::vector<entity_properties>* theirs = nullptr;
  std::vector<std::tuple<uint32_t, uint32_t, bit_bound>> their_shape;
  std::thread([&] {
    theirs = &cdr::get_type_props<go::SportModeState_>();
    their_shape = shape(*theirs);
  }).join();
  EXPECT_NE(theirs, &mine);
  EXPECT_EQ(their_shape, shape(mine));
}

// ---- type information ----

using Hash = std::array<uint8_t, 14>;

// Turns the first 28 hex characters into 14 bytes, two characters per byte. The input must have at
// least 28 characters; std::stoul throws on non-hex text.
Hash hash_of_hex(const char* hex) {
  Hash h{};
  for (size_t i = 0; i < h.size(); ++i)
    h[i] = uint8_t(std::stoul(std::string(hex + 2 * i, 2), nullptr, 16));
  return h;
}

// Copies the first 14 bytes of the identifier's equivalence hash. This is meaningful only for hash
// kinds, which callers check separately through _d (0xF1 or 0xF2).
Hash hash_of(const DDS_XTypes_TypeIdentifier& id) {
  Hash h;
  std::memcpy(h.data(), id._u.equivalence_hash, h.size());
  return h;
}

// An identifier keeps the first 14 of MD5's 16 digest bytes, so only those are returned.
Hash md5_prefix(const uint8_t* data, size_t n) {
  ddsrt_md5_state_t st;
  ddsrt_md5_byte_t digest[16];
  ddsrt_md5_init(&st);
  ddsrt_md5_append(&st, data, unsigned(n));
  ddsrt_md5_finish(&st, digest);
  Hash h;
  std::memcpy(h.data(), digest, h.size());
  return h;
}

// One (identifier, TypeObject) pair read straight from a TypeMapping blob.
struct RawPair {
  // The identifier's discriminator byte; on the wire the 14 hash bytes follow it unaligned, 15
  // bytes in all.
  uint8_t kind;
  Hash hash;
  std::vector<uint8_t> object;  // DHEADER included
};

// Walks a TypeMapping: a DHEADER, a count and the pairs, for minimal then complete objects;
// then the complete-to-minimal identifier pairs.
struct RawMap {
  std::vector<RawPair> minimal, complete;
  std::vector<std::pair<RawPair, RawPair>> complete_to_minimal;
  // Offset just past the last byte read, so the caller can check that the walk consumed the whole
  // blob.
  size_t end = 0;
};

// Reads without bounds checks and only afterwards expects the position to be within n. u32 first
// aligns to 4 relative to the blob start. Identifiers are 15 unaligned bytes, so an identifier
// read at 8 ends at 23 and the length after it is read at 24. Each object keeps the 4-byte length
// before it, so its size is len + 4.
RawMap parse_map(const uint8_t* b, size_t n) {
  RawMap m;
  size_t pos = 0;
  auto align4 = [&] { pos = (pos + 3) & ~size_t(3); };
  auto u32 = [&] {
    align4();
    uint32_t v;
    std::memcpy(&v, b + pos, 4);
    pos += 4;
    return v;
  };
  auto ident = [&] {
    RawPair p;
    p.kind = b[pos];
    std::memcpy(p.hash.data(), b + pos + 1, 14);
    pos += 15;
    return p;
  };
  // Each section's DHEADER is read only to advance the position; its value is not checked here.
  for (auto* seq : {&m.minimal, &m.complete}) {
    u32();  // DHEADER
    const uint32_t count = u32();
    for (uint32_t i = 0; i < count; ++i) {
      RawPair p = ident();
      const uint32_t len = u32();
      p.object.assign(b + pos - 4, b + pos + len);
      pos += len;
      seq->push_back(p);
    }
  }
  // The pairs section has its own DHEADER and count. Its entries are two identifiers back to back,
  // with no length words between them.
  u32();
  const uint32_t count = u32();
  for (uint32_t i = 0; i < count; ++i) {
    RawPair c = ident();
    // c is read in its own statement before the call, so the complete identifier is taken before
    // the minimal one whatever order the arguments are evaluated in.
    m.complete_to_minimal.emplace_back(c, ident());
  }
  m.end = pos;
  EXPECT_LE(pos, n);
  return m;
}

struct InfoCase {
  std::string name;
  std::string traits_name;
  std::vector<uint8_t> info, map;
  const dds_topic_descriptor_t* desc;
  // Expected byte lengths of the TypeInformation and TypeMapping blobs.
  size_t info_bytes, map_bytes;
  Hash minimal_hash;
  std::vector<std::pair<uint32_t, uint32_t>>
      sizes;  // minimal/complete TypeObject bytes, topic first
};

// Copies a topic type's TypeInformation and TypeMapping blobs from TopicTraits into vectors,
// beside the descriptor that oracle<T> gives for the same type.
template <typename T>
InfoCase info_case(size_t info_bytes, size_t map_bytes, const char* minimal_hex,
                   std::vector<std::pair<uint32_t, uint32_t>> sizes) {
  using traits = org::eclipse::cyclonedds::topic::TopicTraits<T>;
  size_t ni = 0, nm = 0;
  const uint8_t* i = traits::getTypeInfo(ni);
  const uint8_t* m = traits::getTypeMap(nm);
  static_assert(traits::isKeyless(), "every topic type is keyless");
  return {oracle<T>::type_name,
          traits::getTypeName(),
          {i, i + ni},
          {m, m + nm},
          &oracle<T>::desc(),
          info_bytes,
          map_bytes,
          hash_of_hex(minimal_hex),
          sizes};
}

// Order matters: later tests index this list directly, with 1 for hg LowState_, 3 for go
// LowState_, 4 for WirelessController_ and 5 for SportModeState_.
std::vector<InfoCase> info_cases() {
  return {
      info_case<hg::LowCmd_>(148, 892, "6569fc15f0d47aa8600b9e91fbbc", {{139, 234}, {135, 230}}),
      info_case<hg::LowState_>(196, 1850, "2f38296b52aa0230b92d378b1e39",
                               {{243, 398}, {151, 258}, {218, 362}}),
      info_case<go::LowCmd_>(196, 1710, "832876ceec9737d69f6ed62a3f63",
                             {{359, 554}, {146, 242}, {66, 122}}),
      info_case<go::LowState_>(244, 3184, "853a99e23d0daa1610b65c526b40",
                               {{515, 854}, {151, 258}, {210, 358}, {202, 351}}),
      info_case<go::WirelessController_>(100, 382, "d8dc69fff5d75961cd0e3fc049cb", {{103, 191}}),
      info_case<go::SportModeState_>(244, 2316, "9fa6ccdc5cafdeaab8a762e31044",
                                     {{408, 685}, {55, 114}, {151, 258}, {135, 231}}),
  };
}

// The blobs from TopicTraits must match the topic descriptor's type_information and type_mapping
// byte for byte, and have the expected lengths.
TEST(TypeInformation, BlobsAreWhatIdlcGenerates) {
  for (const InfoCase& c : info_cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.traits_name, c.name);
    EXPECT_EQ(c.info.size(), c.info_bytes);
    EXPECT_EQ(c.map.size(), c.map_bytes);
    const auto& ti = c.desc->type_information;
    const auto& tm = c.desc->type_mapping;
    EXPECT_EQ(c.info, std::vector<uint8_t>(ti.data, ti.data + ti.sz));
    EXPECT_EQ(c.map, std::vector<uint8_t>(tm.data, tm.data + tm.sz));
  }
}

// Compares one half of the parsed TypeInformation with the map's objects of the same kind. It
// checks the topic type first, then each dependency at the same index. This requires the
// information to list dependencies in the order the map stores their objects.
void check_with_deps(const DDS_XTypes_TypeIdentifierWithDependencies& w, uint8_t kind,
                     const std::vector<std::pair<uint32_t, uint32_t>>& sizes, bool minimal,
                     const std::vector<RawPair>& objects) {
  auto size_of = [&](size_t i) { return minimal ? sizes[i].first : sizes[i].second; };
  ASSERT_EQ(objects.size(), sizes.size());
  EXPECT_EQ(w.typeid_with_size.type_id._d, kind);
  EXPECT_EQ(w.typeid_with_size.typeobject_serialized_size, size_of(0));
  EXPECT_EQ(hash_of(w.typeid_with_size.type_id), objects[0].hash);
  // The dependency count is stored twice, as dependent_typeid_count and as the sequence length,
  // and both must agree.
  ASSERT_EQ(w.dependent_typeid_count, int32_t(sizes.size() - 1));
  ASSERT_EQ(w.dependent_typeids._length, sizes.size() - 1);
  for (size_t d = 1; d < sizes.size(); ++d) {
    const auto& dep = w.dependent_typeids._buffer[d - 1];
    EXPECT_EQ(dep.type_id._d, kind);
    EXPECT_EQ(dep.typeobject_serialized_size, size_of(d)) << "dependency " << d;
    EXPECT_EQ(hash_of(dep.type_id), objects[d].hash) << "dependency " << d;
  }
  // Each identifier is the MD5 of its TypeObject, whose size the information announces.
  for (size_t i = 0; i < objects.size(); ++i) {
    EXPECT_EQ(objects[i].kind, kind);
    // The announced serialized size counts the object's leading 4-byte length, which is why the
    // object was kept with it.
    EXPECT_EQ(objects[i].object.size(), size_of(i));
    EXPECT_EQ(md5_prefix(objects[i].object.data(), objects[i].object.size()), objects[i].hash);
  }
}

// Feeds the blobs to libddsc's own deserialisers and checks what they parse against the raw walk
// of the map. Minimal identifiers carry kind 0xF1 and complete ones 0xF2.
TEST(TypeInformation, LibddscParsesIdentifiersAndSizes) {
  for (const InfoCase& c : info_cases()) {
    SCOPED_TRACE(c.name);
    ddsi_sertype_cdr_data info_ser{uint32_t(c.info.size()), const_cast<uint8_t*>(c.info.data())};
    ddsi_sertype_cdr_data map_ser{uint32_t(c.map.size()), const_cast<uint8_t*>(c.map.data())};
    // The library takes non-const pointers, hence the const_casts; it only reads here.
    ddsi_typeinfo_t* ti = ddsi_typeinfo_deser(&info_ser);
    ddsi_typemap_t* tm = ddsi_typemap_deser(&map_ser);
    ASSERT_NE(ti, nullptr);
    ASSERT_NE(tm, nullptr);

    const RawMap raw = parse_map(c.map.data(), c.map.size());
    EXPECT_EQ(raw.end, c.map.size());
    EXPECT_EQ(tm->x.identifier_object_pair_minimal._length, c.sizes.size());
    EXPECT_EQ(tm->x.identifier_object_pair_complete._length, c.sizes.size());
    EXPECT_EQ(hash_of(ti->x.minimal.typeid_with_size.type_id), c.minimal_hash);
    check_with_deps(ti->x.minimal, 0xF1, c.sizes, true, raw.minimal);
    check_with_deps(ti->x.complete, 0xF2, c.sizes, false, raw.complete);

    // The complete TypeObject carries the DDS type name; the last section pairs each complete
    // identifier with its minimal one.
    const std::string complete(raw.complete[0].object.begin(), raw.complete[0].object.end());
    // The name is searched with its terminating NUL, so a longer name that only begins with it
    // does not match.
    EXPECT_NE(complete.find(c.name + '\0'), std::string::npos);
    ASSERT_EQ(raw.complete_to_minimal.size(), c.sizes.size());
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      EXPECT_EQ(raw.complete_to_minimal[i].first.hash, raw.complete[i].hash);
      EXPECT_EQ(raw.complete_to_minimal[i].second.hash, raw.minimal[i].hash);
    }

    // Each parsed structure is finalised and then freed with ddsrt_free.
    ddsi_typeinfo_fini(ti);
    ddsrt_free(ti);
    ddsi_typemap_fini(tm);
    ddsrt_free(tm);
  }
}

// Each deps list is in map order, with the topic type at index 0. Indices 1 and 2 pick IMUState_
// in go LowState_ and in go SportModeState_, whose minimal objects are both listed as 151 bytes.
TEST(TypeInformation, SharedAndLookAlikeNestedTypes) {
  const std::vector<InfoCase> cases = info_cases();
  auto deps = [](const InfoCase& c) { return parse_map(c.map.data(), c.map.size()).minimal; };
  // GO2 IMUState_ serves LowState_ and SportModeState_ under one identifier...
  const RawPair go_imu_in_state = deps(cases[3])[1], go_imu_in_odom = deps(cases[5])[2];
  EXPECT_EQ(go_imu_in_state.hash, go_imu_in_odom.hash);
  // ...and differs from HG IMUState_ (short temperature) although both objects are 151 bytes.
  const RawPair hg_imu = deps(cases[1])[1];
  EXPECT_EQ(hg_imu.object.size(), go_imu_in_state.object.size());
  EXPECT_NE(hg_imu.hash, go_imu_in_state.hash);
}

// Pins the WirelessController_ TypeInformation byte by byte. After a 4-byte header come two
// 48-byte halves, minimal and complete; 4 + 2 * 48 = 100, the blob's length.
TEST(TypeInformation, WirelessControllerLayout) {
  const InfoCase c = info_cases()[4];
  const std::vector<uint8_t>& b = c.info;
  const RawMap raw = parse_map(c.map.data(), c.map.size());
  for (int half = 0; half < 2; ++half) {
    SCOPED_TRACE(half == 0 ? "minimal" : "complete");
    const size_t o = 4 + 48 * half;
    EXPECT_EQ(le32(b, o), half == 0 ? 0x40001001u : 0x40001002u);
    EXPECT_EQ(le32(b, o + 4), 40u);
    EXPECT_EQ(le32(b, o + 8), 36u);
    EXPECT_EQ(le32(b, o + 12), 20u);
    // The kind byte at o + 16 and 14 hash bytes end at o + 31. One zero byte there brings the
    // following size field to o + 32.
    EXPECT_EQ(b[o + 16], half == 0 ? 0xF1 : 0xF2);
    const Hash h = half == 0 ? raw.minimal[0].hash : raw.complete[0].hash;
    EXPECT_TRUE(std::equal(h.begin(), h.end(), b.begin() + o + 17));
    EXPECT_EQ(b[o + 31], 0);
    // The announced sizes 103 and 191 are the pair listed for this type in info_cases.
    EXPECT_EQ(le32(b, o + 32), half == 0 ? 103u : 191u);
    EXPECT_EQ(le32(b, o + 36), 0u);
    EXPECT_EQ(le32(b, o + 40), 4u);
    EXPECT_EQ(le32(b, o + 44), 0u);
  }
  // 96 is the blob's length minus its 4-byte header.
  EXPECT_EQ(le32(b, 0), 96u);
  // The map ends with one complete-to-minimal pair, identifiers back to back.
  const std::vector<uint8_t>& m = c.map;
  // The map ends with 30 bytes: 0xF2 with the complete hash, then 0xF1 with the minimal hash.
  // Nothing follows them.
  std::vector<uint8_t> tail = {0xF2};
  tail.insert(tail.end(), raw.complete[0].hash.begin(), raw.complete[0].hash.end());
  tail.push_back(0xF1);
  tail.insert(tail.end(), raw.minimal[0].hash.begin(), raw.minimal[0].hash.end());
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), m.end() - tail.size()));
}

}  // namespace
}  // namespace cdr_test
