#include "scene/text/Dialog.h"

#include <iostream>

#include "platform/win32/Process.h"
#include "scene/core/ArchiveTypes.h"
#include "scene/core/Configuration.h"
#include "scene/object/TextHelpers.h"
#include "scene/scenes/SceneManager.h"
#include "scene/text/DialogManager.h"

namespace vantor {

Dialog::Dialog() = default;

Dialog::~Dialog()
{
    for (Serializable* piece : {static_cast<Serializable*>(frameTexture_), static_cast<Serializable*>(lineTop_),
                                static_cast<Serializable*>(lineBottom_), static_cast<Serializable*>(lineLeft_),
                                static_cast<Serializable*>(lineRight_), static_cast<Serializable*>(cornerLT_),
                                static_cast<Serializable*>(cornerLB_), static_cast<Serializable*>(cornerRT_),
                                static_cast<Serializable*>(cornerRB_)}) {
        if (piece == nullptr)
            continue;
        delete piece;
    }
}

namespace {

constexpr std::uint64_t FLAGS_SHOWN = 0x106; // visible, enabled, answers the mouse

bool hasArea(const SDL_Rect& rect)
{
    return rect.w != 0 && rect.h != 0;
}

} // namespace

std::vector<Serializable*> Dialog::framePieces() const
{
    return {frameTexture_, lineTop_, lineBottom_, lineLeft_, lineRight_,
            cornerLT_,     cornerLB_, cornerRT_,  cornerRB_};
}

std::vector<Serializable*> Dialog::fadedCorners() const
{
    return {cornerLB_, cornerLT_, cornerRB_, cornerRT_};
}

void Dialog::setPhrase(const std::vector<std::string>& row)
{
    phrase_ = row;

    for (auto& [person, emotion] : person_)
        if (person != nullptr)
            person->sleep();
    person_.clear();

    // Without persons and rectangles of its own the block has no room: the empty rectangle.
    SDL_Rect min{0, 0, 0, 0};
    SDL_Rect max{0, 0, 0, 0};
    const std::string persons = phrase_.empty() ? std::string() : phrase_[0];
    for (const std::string& entry : split(persons, ",")) {
        const std::vector<std::string> parts = split(entry, ":");
        // An entry of colons alone ends the layout; the block keeps what it showed.
        if (parts.empty())
            return;
        DialogPerson* person = DialogManager::instance().findPerson(parts[0]);
        if (person == nullptr) {
            std::cout << "CRITICAL ERROR: person \"" << parts[0] << "\" not found! Bailing out." << std::endl;
            platform::exitProcess(6000);
        }
        person->wakeUp();
        person_.emplace_back(person, parts.size() == 2 ? parts[1] : std::string());
        // The last person of the phrase decides the text's room.
        min = person->getMin();
        max = person->getMax();
    }
    if (hasArea(textMin_))
        min = textMin_;
    if (hasArea(textMax_))
        max = textMax_;
    if (hasArea(textMinMax_)) {
        min = textMinMax_;
        max = textMinMax_;
    }
    // A row without a text field shows an empty text.
    const std::string text = phrase_.size() > 1 ? phrase_[1] : std::string();
    block_ = TextBlock(text, min, max, fontType_, fontHeight_);
}

bool Dialog::fadeIn(int ms)
{
    if (isVisible())
        return true;
    // A time set beforehand (the first phrase of a table) is kept.
    if (changeVisibleStateTimer_ == 0)
        changeVisibleStateTimer_ = ms;
    if (changeVisibleStateTotalTime_ == 0)
        changeVisibleStateTotalTime_ = ms;
    changeVisibleStateModificator_ = 1;
    for (Serializable* corner : fadedCorners())
        if (corner != nullptr)
            corner->setOwnOpacity(0.0f);
    for (auto& [person, emotion] : person_) {
        if (person == nullptr)
            continue;
        person->setOwnOpacity(0.0f);
        person->setOpacity(0.0f);
    }
    fontA_ = 0;
    CompositeObject::setOwnOpacity(0.0f);
    return true;
}

bool Dialog::invoke()
{
    // The fade starts while the box is still hidden.
    fadeIn(static_cast<int>(getConfigFloat("dlg_next_time", 0.0f)));
    setFlags(FLAGS_SHOWN);
    for (Serializable* corner : fadedCorners())
        if (corner != nullptr)
            corner->setFlags(FLAGS_SHOWN);
    modal_ = true;
    active_ = true;
    wakeUp();
    SceneManager::addUIObject(this);
    return true;
}

void Dialog::sleep()
{
    for (Serializable* piece : framePieces())
        if (piece != nullptr)
            piece->sleep();
    CompositeObject::sleep();
}

void Dialog::wakeUp()
{
    for (Serializable* piece : framePieces())
        if (piece != nullptr)
            piece->wakeUp();
    CompositeObject::wakeUp();
}

template <class Archive>
void DialogPerson::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("min_", min_);
    ar& make_nvp("max_", max_);
}

template <class Archive>
void DialogElement::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar& boost::serialization::make_nvp("CompositeObject",
                                       boost::serialization::base_object<CompositeObject>(*this));
}

template <class Archive>
void Dialog::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("phrase_", phrase_);
    ar& make_nvp("block_", block_);
    serializeReferences(ar, "person_", person_);
    ar& make_nvp("fontR_", fontR_);
    ar& make_nvp("fontG_", fontG_);
    ar& make_nvp("fontB_", fontB_);
    ar& make_nvp("fontA_", fontA_);
    ar& make_nvp("fontType_", fontType_);
    ar& make_nvp("fontHeight_", fontHeight_);
    ar& make_nvp("textMinMax_", textMinMax_);
    ar& make_nvp("textMin_", textMin_);
    ar& make_nvp("textMax_", textMax_);
    ar& make_nvp("modal_", modal_);
    ar& make_nvp("active_", active_);
    ar& make_nvp("frameTexture_", frameTexture_);
    ar& make_nvp("lineTop_", lineTop_);
    ar& make_nvp("lineBottom_", lineBottom_);
    ar& make_nvp("lineLeft_", lineLeft_);
    ar& make_nvp("lineRight_", lineRight_);
    ar& make_nvp("cornerLT_", cornerLT_);
    ar& make_nvp("cornerLB_", cornerLB_);
    ar& make_nvp("cornerRT_", cornerRT_);
    ar& make_nvp("cornerRB_", cornerRB_);
    ar& make_nvp("offset_lt_", offset_lt_);
    ar& make_nvp("offset_lb_", offset_lb_);
    ar& make_nvp("offset_rt_", offset_rt_);
    ar& make_nvp("offset_rb_", offset_rb_);
    ar& make_nvp("offset_tl_", offset_tl_);
    ar& make_nvp("offset_tr_", offset_tr_);
    ar& make_nvp("offset_bl_", offset_bl_);
    ar& make_nvp("offset_br_", offset_br_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::DialogPerson)
VANTOR_INSTANTIATE_SERIALIZE(vantor::DialogElement)
VANTOR_INSTANTIATE_SERIALIZE(vantor::Dialog)
