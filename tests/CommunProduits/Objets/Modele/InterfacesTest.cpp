#include "CommunProduits/Objets/Modele/Interfaces.h"

#include <type_traits>

namespace {

// Has the members IPtr calls, but is no interface.
struct TPasInterface {
  int32_t _AddRef() { return 1; }
  int32_t _Release() { return 1; }
};

class ITest : public IInterface {
 public:
  // Named only to make ITest an interface.
  [[maybe_unused]] static constexpr TGUID IID{"{3D2A5C41-7E06-4B9F-A1D8-52C6E0F9B374}"};
  using Parent = IInterface;
};

template <class I, class T>
concept ReferencePossible = requires(T* AObjet) {
  ReferenceVers<I>(AObjet);
};

// IPtr holds only what implements interfaces.
static_assert(!std::is_default_constructible_v<IPtr<TPasInterface>>);
static_assert(!std::is_constructible_v<IPtr<TPasInterface>, TPasInterface*>);
static_assert(!std::is_constructible_v<IPtr<TPasInterface>, std::nullptr_t>);
static_assert(!ReferencePossible<TPasInterface, TPasInterface>);

// A raw pointer becomes a counted reference only when told.
static_assert(std::is_constructible_v<IPtr<ITest>, ITest*>);
static_assert(!std::is_convertible_v<ITest*, IPtr<ITest>>);
static_assert(!std::is_assignable_v<IPtr<ITest>&, ITest*>);
static_assert(std::is_convertible_v<std::nullptr_t, IPtr<ITest>>);
static_assert(ReferencePossible<IInterface, ITest>);
static_assert(!ReferencePossible<ITest, IInterface>);

// Between counted references, only the widening stays implicit.
static_assert(std::is_convertible_v<IPtr<ITest>, IPtr<IInterface>>);
static_assert(!std::is_constructible_v<IPtr<ITest>, IPtr<IInterface>>);

}  // namespace
