#pragma once

namespace vantor {

// A view of something above the objects that the objects ask through: the thing installs its
// view when the program starts, and until it does (or in a program without it) the view's own
// answers stand. View derives from InstalledView<View>.
template <class View>
class InstalledView {
public:
    // The installed view; the view's own answers until one is installed.
    static const View& current()
    {
        static const View fallback;
        return installed_ != nullptr ? *installed_ : fallback;
    }
    // Installs a view that lives as long as the program; true, so that a static initialiser
    // can install it.
    static bool install(const View& view)
    {
        installed_ = &view;
        return true;
    }

private:
    // Constant-initialised, so a view installed during static initialisation finds it ready.
    static inline const View* installed_ = nullptr;
};

} // namespace vantor
