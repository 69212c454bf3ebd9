/*
 * Builds, from a class's static describe function, the table through which its members are read
 * from JSON, copied between instances and written back. Describe<T> appends one entry per field,
 * handler or shared value, and each entry is a closure that hides the member's type behind a void
 * or Component pointer. The type-specific work sits in FieldCodec<F>, chosen at compile time;
 * codecs for vectors and records call the codecs of what they contain. Reading keeps the path of
 * the current value in ctx.field for error messages, and relies on ctx.fail not returning.
 * References to objects are handed to ctx.later as closures, so a field being read must keep its
 * address until those have run.
 */
#pragma once
// The one idiom by which a component declares what scene files may set and what may be called by
// name. Beside the class, in its .cpp:
//
//   void Level1::describe(engine::Describe<Level1>& d) {
//       d.field("runTime", &Level1::runTime)
//        .field("enemies", &Level1::enemies)
//        .handler("Restart", &Level1::Restart)
//        .shared("SpawnCount", &Level1::SpawnCount);
//   }
//   DEFINE_COMPONENT(Level1)
//
// Field types: bool, int, float, std::string, glm::vec2/3/4, Color, enums with EnumNames,
// std::vector of any of these, ObjectRef, Ref<T>, asset pointers with AssetTraits, Event.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/copy_context.h"
#include "platform/core/enum_names.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_info.h"
#include "platform/math/color.h"
#include "platform/reflect/event.h"
#include "platform/scene/load_context.h"

namespace engine {

// Enum fields: specialise EnumNames (core/enum_names.h) beside the enum; scene files give the
// name or the number.

// Specialise for an asset type: `static std::shared_ptr<T> find(const std::string& name);` and
// `static constexpr const char* kind = "an audio clip";`.
template <class T>
struct AssetTraits;

// The second parameter exists only so that a partial specialisation can be switched on by a
// condition, as the enum codec does with enable_if.
template <class T, class = void>
struct FieldCodec {
    // The condition depends on T so that it fails only when a field of an unsupported type is
    // actually used; a plain false could be rejected as soon as the template is parsed.
    static_assert(sizeof(T) == 0, "no FieldCodec for this field type");
};

// Base for codecs whose value can be copied by assignment, with no ids to remap. A codec whose
// type has no direct conversion to JSON declares its own write, which hides this one; the hidden
// body is then never instantiated, so it need not compile for that type.
template <class T>
struct PlainCopy {
    static void copy(const T& from, T& to, CopyContext&) { to = from; }
    static nlohmann::json write(const T& v) { return v; }
};

template <>
struct FieldCodec<bool> : PlainCopy<bool> {
    static void read(const nlohmann::json& j, bool& v, LoadContext& ctx) {
        // Numbers and strings are not converted: 1 or "true" is refused.
        if (!j.is_boolean()) ctx.fail("true or false", j);
        v = j.get<bool>();
    }
};

// Numbers are checked against the field they go into: a value that does not fit (3000000000 for
// an int, 1e39 for a float, 1e400 for anything) is the file's error, never a wrapped or infinite
// value.
template <>
struct FieldCodec<int> : PlainCopy<int> {
    static void read(const nlohmann::json& j, int& v, LoadContext& ctx) {
        constexpr const char* kRange = "a whole number from -2147483648 to 2147483647";
        // This test must come first, because is_number_integer is also true for unsigned values.
        // Taking 3000000000 as unsigned and comparing it with 2147483647 before the cast keeps it
        // from wrapping to a negative int.
        if (j.is_number_unsigned()) {
            if (j.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) ctx.fail(kRange, j);
            v = static_cast<int>(j.get<uint64_t>());
        } else if (j.is_number_integer()) {
            // Signed values are held in 64 bits, so -3000000000 is still intact when it is
            // compared with the int range.
            const auto wide = j.get<int64_t>();
            if (wide < INT32_MIN || wide > INT32_MAX) ctx.fail(kRange, j);
            v = static_cast<int>(wide);
        } else if (j.is_number_float()) {
            // A number written with a fraction or exponent is accepted when it is whole: 2.0 gives
            // 2, while 2.5 differs from its truncation 2 and is refused.
            const double d = j.get<double>();
            if (!std::isfinite(d) || d != std::trunc(d)) ctx.fail("a whole number", j);
            // Both int limits are exact in a double, so the comparison does not round. It has to
            // precede the cast, since converting an out-of-range double to int is undefined.
            if (d < static_cast<double>(INT32_MIN) || d > static_cast<double>(INT32_MAX))
                ctx.fail(kRange, j);
            v = static_cast<int>(d);
        } else {
            ctx.fail("a whole number", j);
        }
    }
};

template <>
struct FieldCodec<float> : PlainCopy<float> {
    static void read(const nlohmann::json& j, float& v, LoadContext& ctx) {
        if (!j.is_number()) ctx.fail("a number", j);
        // The range is tested on the double, before narrowing: 1e39 is finite here but lies beyond
        // the largest float, about 3.4e38. Very small values pass and may round to 0.
        const double d = j.get<double>();
        if (!std::isfinite(d) ||
            std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            ctx.fail("a number that fits a float (within 3.4e38 of 0)", j);
        v = static_cast<float>(d);
    }
};

template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
    static void read(const nlohmann::json& j, std::string& v, LoadContext& ctx) {
        if (!j.is_string()) ctx.fail("a string", j);
        v = j.get<std::string>();
    }
};

// Reads an array of exactly N numbers into N consecutive floats starting at out; callers pass the
// address of a first member, so the members must lie next to each other in order.
template <int N>
inline void readFloats(const nlohmann::json& j, float* out, LoadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != N) ctx.fail(what, j);
    // A separate pass checks the kinds first, so a wrong element is reported as a wrong shape for
    // the whole field and nothing has been written to out by then.
    for (int i = 0; i < N; ++i)
        if (!j[i].is_number()) ctx.fail(what, j);
    const std::string base = ctx.field;
    for (int i = 0; i < N; ++i) {
        // Range errors name the element: in a field "offset", a second number of 1e39 is reported
        // at "offset[1]".
        ctx.field = base + "[" + std::to_string(i) + "]";
        FieldCodec<float>::read(j[i], out[i], ctx);
    }
    // The caller goes on using the same context, so the path must be put back or later errors
    // would carry this index.
    ctx.field = base;
}

// Takes anything indexable by component; n must not exceed its length. Floats widen to double in
// JSON, so 0.1f is written as about 0.10000000149 and narrows back to the same float.
template <class V>
inline nlohmann::json writeFloats(const V& v, int n) {
    nlohmann::json j = nlohmann::json::array();
    for (int i = 0; i < n; ++i) j.push_back(v[i]);
    return j;
}

template <>
struct FieldCodec<glm::vec2> : PlainCopy<glm::vec2> {
    static nlohmann::json write(const glm::vec2& v) { return writeFloats(v, 2); }
    static void read(const nlohmann::json& j, glm::vec2& v, LoadContext& ctx) {
        readFloats<2>(j, &v.x, ctx, "an array of 2 numbers");
    }
};
template <>
struct FieldCodec<glm::vec3> : PlainCopy<glm::vec3> {
    static nlohmann::json write(const glm::vec3& v) { return writeFloats(v, 3); }
    static void read(const nlohmann::json& j, glm::vec3& v, LoadContext& ctx) {
        readFloats<3>(j, &v.x, ctx, "an array of 3 numbers");
    }
};
template <>
struct FieldCodec<glm::vec4> : PlainCopy<glm::vec4> {
    static nlohmann::json write(const glm::vec4& v) { return writeFloats(v, 4); }
    static void read(const nlohmann::json& j, glm::vec4& v, LoadContext& ctx) {
        readFloats<4>(j, &v.x, ctx, "an array of 4 numbers");
    }
};

// A rotation as [x, y, z, w], the order glm keeps it in.
template <>
struct FieldCodec<glm::quat> : PlainCopy<glm::quat> {
    static nlohmann::json write(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
    static void read(const nlohmann::json& j, glm::quat& q, LoadContext& ctx) {
        float v[4];
        readFloats<4>(j, v, ctx, "a rotation [x, y, z, w]");
        // The glm constructor takes w first although the array has it last: [0, 0, 0, 1] becomes
        // quat(1, 0, 0, 0), no rotation.
        q = glm::quat(v[3], v[0], v[1], v[2]);
    }
};

// Accepts a hex string or an array of three or four numbers, and writes the four-number form,
// which read takes back.
template <>
struct FieldCodec<Color> : PlainCopy<Color> {
    static nlohmann::json write(const Color& c) { return {c.r, c.g, c.b, c.a}; }
    static void read(const nlohmann::json& j, Color& v, LoadContext& ctx) {
        if (j.is_string()) {
            if (auto c = Color::fromHex(j.get<std::string>())) {
                v = *c;
                return;
            }
            ctx.fail("a colour \"#rrggbb\" or \"#rrggbbaa\"", j);
        }
        // Without a fourth number the colour is opaque: [1, 0, 0] gives alpha 1. The three floats
        // go through a local array so that v is assigned only once all of them have been read.
        if (j.is_array() && j.size() == 3) {
            float rgb[3];
            readFloats<3>(j, rgb, ctx, "a colour [r, g, b] or [r, g, b, a] with values 0 to 1");
            v = {rgb[0], rgb[1], rgb[2], 1.0f};
            return;
        }
        // Also the path for everything that is neither a string nor a list of three: readFloats
        // rejects it with the message naming both forms.
        readFloats<4>(j, &v.r, ctx, "a colour [r, g, b] or [r, g, b, a] with values 0 to 1");
    }
};

// Uses the enum's numeric value as an index into EnumNames, so the enumerators must run 0, 1, 2...
// in the order of the names. write indexes without a check and needs a value that has a name.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E> {
    static nlohmann::json write(const E& v) { return EnumNames<E>::names[static_cast<size_t>(v)]; }
    static void read(const nlohmann::json& j, E& v, LoadContext& ctx) {
        const auto& names = EnumNames<E>::names;
        if (j.is_string()) {
            for (size_t i = 0; i < names.size(); ++i)
                if (j.get<std::string>() == names[i]) {
                    v = static_cast<E>(i);
                    return;
                }
        } else if (j.is_number_unsigned() && j.get<uint64_t>() < names.size()) {
            v = static_cast<E>(j.get<uint64_t>());
            return;
        }
        // Reached only when nothing matched; the message lists the accepted names separated by
        // commas.
        std::string options;
        for (size_t i = 0; i < names.size(); ++i)
            options += (i ? ", " : "") + std::string(names[i]);
        ctx.fail("one of " + options, j);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) ctx.fail("a list", j);
        // Clearing before the resize makes every element start from its default. Otherwise a
        // record that leaves out a key would keep the value of the element formerly at that index.
        v.clear();
        // The list gets its final size before an element is read. Codecs for references keep the
        // address of v[i] for later, and growing the list step by step could move the elements
        // away from under them.
        v.resize(j.size());
        const std::string base = ctx.field;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.field = base + "[" + std::to_string(i) + "]";
            FieldCodec<T>::read(j[i], v[i], ctx);
        }
        ctx.field = base;
    }
    static void copy(const std::vector<T>& from, std::vector<T>& to, CopyContext& cc) {
        to.resize(from.size());
        // Elements go through their own codec rather than a whole-vector assignment, so that
        // references inside a list have their ids remapped too.
        for (size_t i = 0; i < from.size(); ++i) FieldCodec<T>::copy(from[i], to[i], cc);
    }
    static nlohmann::json write(const std::vector<T>& v) {
        nlohmann::json j = nlohmann::json::array();
        for (const T& e : v) j.push_back(FieldCodec<T>::write(e));
        return j;
    }
};

// Stores a reference as a path in files and as an id in memory. Null stands for no object in both
// directions: read clears the reference, and write gives null when it does not resolve.
template <>
struct FieldCodec<ObjectRef> {
    static void read(const nlohmann::json& j, ObjectRef& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = ObjectRef();
            return;
        }
        if (!j.is_string()) ctx.fail("a path to an object of this scene", j);
        // The closure may run after this read has returned, so it holds the path by value and v by
        // address; whatever contains v must not move or be destroyed before then. It also uses the
        // context it is given, not the one captured at reading.
        ctx.later([&v, path = j.get<std::string>()](LoadContext& c) {
            v = ObjectRef(&c.resolvePath(path));
        });
    }
    static void copy(const ObjectRef& from, ObjectRef& to, CopyContext& cc) {
        // The id is translated through the copy context instead of being taken over, so that a
        // reference can point at the copy's counterpart of its target.
        to.setId(cc.map(from.id()));
    }
    static nlohmann::json write(const ObjectRef& v) {
        return v ? nlohmann::json(v->path()) : nlohmann::json();
    }
};

// Works as the ObjectRef codec does, but the object at the path must also have a component of type
// T. The file names the object alone; the component is found by its type.
template <class T>
struct FieldCodec<Ref<T>> {
    static void read(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = Ref<T>();
            return;
        }
        if (!j.is_string()) ctx.fail("a path to an object with a " + T::staticType().name, j);
        ctx.later([&v, path = j.get<std::string>()](LoadContext& c) {
            SceneObject& o = c.resolvePath(path);
            T* target = o.getComponent<T>();
            // The path itself resolved, so this error says that the component is what is lacking.
            if (!target)
                c.fail("expected a path to an object with a " + T::staticType().name + ", but '" +
                       path + "' has none");
            v = Ref<T>(target);
        });
    }
    static void copy(const Ref<T>& from, Ref<T>& to, CopyContext& cc) {
        to.setId(cc.map(from.id()));
    }
    static nlohmann::json write(const Ref<T>& v) {
        return v ? nlohmann::json(v->object().path()) : nlohmann::json();
    }
};

// An asset is stored by name and looked up during the read itself, not through ctx.later. Copying
// assigns the pointer, so the original and the copy share one asset.
template <class T>
struct FieldCodec<std::shared_ptr<T>> : PlainCopy<std::shared_ptr<T>> {
    static nlohmann::json write(const std::shared_ptr<T>& v) {
        return v ? nlohmann::json(v->name) : nlohmann::json();
    }
    static void read(const nlohmann::json& j, std::shared_ptr<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) ctx.fail(std::string("the name of ") + AssetTraits<T>::kind, j);
        v = AssetTraits<T>::find(j.get<std::string>());
        // A name that find does not know is an error; only an explicit null leaves the field
        // empty.
        if (!v) ctx.fail(std::string("the name of ") + AssetTraits<T>::kind + " that exists", j);
    }
};

void readEvent(const nlohmann::json& j, Event& v, LoadContext& ctx);

template <>
struct FieldCodec<Event> {
    static void read(const nlohmann::json& j, Event& v, LoadContext& ctx) { readEvent(j, v, ctx); }
    static void copy(const Event& from, Event& to, CopyContext& cc) {
        // The calls are copied whole, then each target's id is remapped in place. Listeners added
        // by code are not carried over, and those already on the destination stay.
        to.calls = from.calls;
        for (EventCall& call : to.calls) call.target.setId(cc.map(call.target.id()));
    }
    static nlohmann::json write(const Event& v) {
        nlohmann::json j = nlohmann::json::array();
        // A target that no longer resolves is written as null, and the component and handler are
        // joined with a dot, as in "Level1.Restart".
        for (const EventCall& c : v.calls)
            j.push_back({{"target", c.target ? nlohmann::json(c.target->path()) : nlohmann::json()},
                         {"call", c.component + "." + c.handler}});
        return j;
    }
};

// A plain record (not a component) that lists its fields with the same idiom: a shop item in a
// component's list, a scene's physics or navigation settings.
template <class T>
concept DescribedRecord = !std::is_base_of_v<Component, T> && requires(Describe<T> & d) {
    T::describe(d);
};

// A builder over a TypeInfo owned by the caller, which must outlive it. Its methods return the
// builder so that calls can be chained, and entries keep the order in which they are listed.
template <class T>
class Describe {
public:
    explicit Describe(TypeInfo& info) : info_(info) {}

    // `member` may belong to a base class of T.
    template <class F, class Owner>
    Describe& field(const char* name, F Owner::*member) {
        // The member must belong to T or one of its bases, because the closures below convert the
        // object to T before applying the member pointer.
        static_assert(std::is_base_of_v<Owner, T> || std::is_same_v<Owner, T>);
        info_.fields.push_back(
            {name,
             [member](void* o, const nlohmann::json& j, LoadContext& ctx) {
                 FieldCodec<F>::read(j, owner(o).*member, ctx);
             },
             [member](const void* from, void* to, CopyContext& cc) {
                 FieldCodec<F>::copy(owner(from).*member, owner(to).*member, cc);
             },
             [member](const void* o) { return FieldCodec<F>::write(owner(o).*member); }});
        return *this;
    }

    // Every field and handler that a base class lists in its own describe, so a family of
    // components (the colliders) declares its shared fields once.
    template <class Base>
    Describe& inherit() {
        static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>);
        // The base's builder writes into the same TypeInfo, so its entries land at the point of
        // this call, among those of T.
        Describe<Base> base(info_);
        Base::describe(base);
        return *this;
    }

    // The overloads derive the ArgKind from the method's parameter type. Each closure casts the
    // component to T without a check and takes the argument with std::get, so the caller must pass
    // a component of this type and an argument already converted to that kind.
    Describe& handler(const char* name, void (T::*fn)()) {
        return add(name, ArgKind::None,
                   [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); });
    }
    Describe& handler(const char* name, void (T::*fn)(bool)) {
        return add(name, ArgKind::Bool, [fn](Component& c, const Arg& a) {
            (static_cast<T&>(c).*fn)(std::get<bool>(a));
        });
    }
    Describe& handler(const char* name, void (T::*fn)(int)) {
        return add(name, ArgKind::Int, [fn](Component& c, const Arg& a) {
            (static_cast<T&>(c).*fn)(std::get<int>(a));
        });
    }
    Describe& handler(const char* name, void (T::*fn)(float)) {
        return add(name, ArgKind::Float, [fn](Component& c, const Arg& a) {
            (static_cast<T&>(c).*fn)(std::get<float>(a));
        });
    }
    Describe& handler(const char* name, void (T::*fn)(std::string)) {
        return add(name, ArgKind::String, [fn](Component& c, const Arg& a) {
            (static_cast<T&>(c).*fn)(std::get<std::string>(a));
        });
    }
    // A string handler may take its parameter by value or by const reference; both are registered
    // as ArgKind::String.
    Describe& handler(const char* name, void (T::*fn)(const std::string&)) {
        return add(name, ArgKind::String, [fn](Component& c, const Arg& a) {
            (static_cast<T&>(c).*fn)(std::get<std::string>(a));
        });
    }

    // A process-wide value of this class, exposed by "Class.name" to scenarios and tools.
    template <class V>
    Describe& shared(const char* name, V* value) {
        // The prefix is the name of the type being built. When this is reached through inherit,
        // that is the derived class, not the base that lists the value. Only the pointer is handed
        // over, so the value must have static lifetime.
        SharedValues::add(info_.name + "." + name, value);
        return *this;
    }

    // The type's information, built once by DEFINE_COMPONENT; registering it by name is the
    // job of the folder's register function (TypeRegistry::add<T>()).
    static TypeInfo buildType(const char* name) {
        // The basic information comes first because describe appends to it, and shared needs its
        // name.
        TypeInfo info = basicTypeInfo<T>(name);
        Describe<T> d(info);
        T::describe(d);
        return info;
    }

private:
    template <class U>
    friend class Describe;
    // A component's void pointer must have been made from a Component pointer, since a cast from
    // void does not adjust the address. Going through Component lets static_cast find T even where
    // the two addresses differ. A record has no such base and must be passed as a pointer to T
    // itself.
    static T& owner(void* p) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T&>(*static_cast<Component*>(p));
        else
            return *static_cast<T*>(p);
    }
    static const T& owner(const void* p) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<const T&>(*static_cast<const Component*>(p));
        else
            return *static_cast<const T*>(p);
    }
    Describe& add(const char* name, ArgKind kind,
                  std::function<void(Component&, const Arg&)> call) {
        info_.handlers.push_back({name, kind, std::move(call)});
        return *this;
    }
    TypeInfo& info_;
};

// A record is a JSON object of its fields; a key it does not list is an error that names the ones
// it has.
template <DescribedRecord T>
struct FieldCodec<T> {
    // Runs describe once, on first use, and keeps the list for the rest of the process. Only the
    // fields are kept; handlers listed by a record are dropped with the temporary TypeInfo.
    static const std::vector<FieldInfo>& fields() {
        static const std::vector<FieldInfo> list = [] {
            TypeInfo info;
            Describe<T> d(info);
            T::describe(d);
            return info.fields;
        }();
        return list;
    }
    static void read(const nlohmann::json& j, T& v, LoadContext& ctx) {
        if (!j.is_object()) ctx.fail("an object with " + fieldNames(fields()), j);
        const std::string base = ctx.field;
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Nested paths build up level by level: a key "price" in the third record of "items"
            // is reported as "items[2].price". At the top, where the path is empty, the key stands
            // alone.
            ctx.field = base.empty() ? it.key() : base + "." + it.key();
            const FieldInfo* f = nullptr;
            for (const FieldInfo& candidate : fields())
                if (candidate.name == it.key()) f = &candidate;
            // Keys are looked up from the file's side, so an unknown one is caught here, while a
            // field the file leaves out is not touched and keeps the value it had.
            if (!f) ctx.fail("unknown key (the record has " + fieldNames(fields()) + ")");
            f->read(&v, it.value(), ctx);
        }
        ctx.field = base;
    }
    static void copy(const T& from, T& to, CopyContext& cc) {
        // Goes field by field rather than by assignment so that references are remapped; a member
        // that describe does not list is not copied.
        for (const FieldInfo& f : fields()) f.copy(&from, &to, cc);
    }
    static nlohmann::json write(const T& v) {
        nlohmann::json j = nlohmann::json::object();
        for (const FieldInfo& f : fields()) j[f.name] = f.write(&v);
        return j;
    }
};

// Each number follows the int codec's rules, so [2.0, 3] is accepted and [2.5, 3] is refused.
template <>
struct FieldCodec<glm::ivec2> : PlainCopy<glm::ivec2> {
    static nlohmann::json write(const glm::ivec2& v) { return {v.x, v.y}; }
    static void read(const nlohmann::json& j, glm::ivec2& v, LoadContext& ctx) {
        if (!j.is_array() || j.size() != 2) ctx.fail("a pair of whole numbers [a, b]", j);
        for (int i = 0; i < 2; ++i) FieldCodec<int>::read(j[i], v[i], ctx);
    }
};

}  // namespace engine

// In the component's .cpp, inside its namespace: defines the type's information under its class
// name. The folder's register function then makes the name known to scene files.
#define DEFINE_COMPONENT(T)                                                          \
    const ::engine::TypeInfo& T::staticType() {                                      \
        static const ::engine::TypeInfo info = ::engine::Describe<T>::buildType(#T); \
        return info;                                                                 \
    }
