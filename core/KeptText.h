#pragma once
// Text buffers kept by the thread for the messages it composes and writes, so that a message
// costs no buffer of its own: a message's text and its category take one each, and a message
// made while another is (a rule program that an event runs reports again) takes the next free
// one, or a buffer of its own when none is.
#include "core/StrStore.h"

class KeptText {
public:
    KeptText() : room(freeRoom()), text(room != nullptr ? room->text : own)
    {
        if (room != nullptr)
            room->busy = true;
        text.clear();
    }
    ~KeptText()
    {
        if (room == nullptr)
            return;
        if (text.capacity() > kMostKeptTextRoom)
            text.freeBuffer();
        room->busy = false;
    }
    KeptText(const KeptText &) = delete;
    KeptText &operator=(const KeptText &) = delete;

private:
    static constexpr int kRooms = 4;
    struct Room {
        StrStore text{0, 0, 0};
        bool busy = false;
    };
    static Room *freeRoom()
    {
        thread_local Room rooms[kRooms];
        for (Room &room : rooms)
            if (!room.busy)
                return &room;
        return nullptr;
    }
    Room *room;
    StrStore own{0, 0, 0};

public:
    StrStore &text;
};
