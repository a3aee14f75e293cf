#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Component;

/// The operations a component type offers to buttons, pointer bindings and scene bindings, by
/// name: each name is declared once, beside the member it runs. A binding names one of them and
/// is resolved when its file loads, so a misspelt name is a load error, not a dead button.
class Operations {
public:
    /// Runs the operation on `self` (a component of the declaring type) with the binding's argument.
    using Run = std::function<void(Component& self, const std::string& argument)>;

    Operations() = default;
    Operations(std::initializer_list<std::pair<std::string, Run>> list) : list_(list) {}

    /// The operation of this name, or none.
    const Run* find(const std::string& name) const;
    /// Every declared name, in declaration order.
    std::vector<std::string> names() const;

    /// An operation that runs a member without arguments of the declaring type `T`.
    template <class T>
    static Run call(void (T::*member)()) {
        return [member](Component& self, const std::string&) { (static_cast<T&>(self).*member)(); };
    }
    /// An operation that hands the binding's argument text to a member of `T`.
    template <class T>
    static Run withArgument(void (T::*member)(const std::string&)) {
        return [member](Component& self, const std::string& argument) { (static_cast<T&>(self).*member)(argument); };
    }

private:
    std::vector<std::pair<std::string, Run>> list_;
};

} // namespace platform
