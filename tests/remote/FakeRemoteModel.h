/*
 * A RemoteModel for server tests. It starts from factory defaults, applies each edit to its image
 * at once and records edits and recalls in public vectors. The set methods change state without
 * recording anything and emit the model's signals, so tests can play the window's part.
 */
#pragma once

#include "remote/RemoteModel.h"

#include <vector>

namespace qr::test {

// A model of the panel for the server alone: factory settings that edits
// change at once, and a record of what was asked of it.
class FakeRemoteModel : public RemoteModel {
public:
    struct Edit {
        Cmd cmd;
        int channel;
        int index;
        int step;
        bool operator==(const Edit&) const = default;
    };

    FakeRemoteModel() { image_.loadFactoryDefaults(); }

    const ParameterImage& image() const override { return image_; }
    // An output outside 0 to kOutputs-1 reads as not bypassed.
    bool eqBypassed(int output) const override { return output >= 0 && output < kOutputs && bypass_[std::size_t(output)]; }
    Link link() const override { return link_; }
    bool busy() const override { return busy_; }
    MemoryNameList memoryNames() const override { return names_; }

    bool edit(Cmd cmd, int channel, int index, int step) override {
        edits.push_back({cmd, channel, index, step});
        // The edit lands in the cell commandInfo maps for this channel and index, with the step
        // cut to one byte. changed is emitted before returning true.
        image_.set(commandInfo(cmd).target(channel, index), static_cast<std::uint8_t>(step));
        emit changed(cmd, channel, index);
        return true;
    }
    bool recall(int memory) override {
        recalls.push_back(memory);
        // Recall only records the memory; the image stays as it was.
        return true;
    }

    // What the window would do.
    void setLink(Link l) {
        link_ = l;
        emit linkChanged();
    }
    void setBusy(bool b) {
        busy_ = b;
        emit linkChanged();
    }
    void setStep(Cmd cmd, int channel, int index, int step) {
        image_.set(commandInfo(cmd).target(channel, index), static_cast<std::uint8_t>(step));
        emit changed(cmd, channel, index);
    }
    void setBypass(int output, bool on) {
        bypass_[std::size_t(output)] = on;
        emit eqBypassChanged(output);
    }
    void setName(int memory, const QString& name) {
        names_[std::size_t(memory)] = name;
        emit memoryNamesChanged();
    }
    ParameterImage& writableImage() { return image_; }

    std::vector<Edit> edits;
    std::vector<int> recalls;

private:
    ParameterImage image_;
    std::array<bool, kOutputs> bypass_{};
    // Starts linked and not busy.
    Link link_ = Link::Linked;
    bool busy_ = false;
    MemoryNameList names_;
};

} // namespace qr::test
