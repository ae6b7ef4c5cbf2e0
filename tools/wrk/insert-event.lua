-- Kept-alive event uploads for wrk: every request posts one new event (its data names the wrk
-- thread and a counter, so no two are the same stored event).
--
--   wrk -t4 -c256 -d10s -s tools/wrk/insert-event.lua http://127.0.0.1:8080/
local boundary = "vialoraLoadBoundary"
local counter = 0

local function part(name, value)
    return "--" .. boundary .. "\r\nContent-Disposition: form-data; name=\"" .. name .. "\"\r\n\r\n" ..
        value .. "\r\n"
end

-- Each thread's Lua state starts with the same random seed, so setup names the threads (the
-- global thread_name of each): their device ids differ, and no two threads send the same event.
local threads = 0
function setup(thread)
    threads = threads + 1
    thread:set("thread_name", tostring(threads) .. "-" .. tostring(os.time()))
end

function request()
    counter = counter + 1
    local body = part("data", "{\"number\":\"" .. (counter % 110 + 1) .. "\",\"n\":" .. counter .. "}\n") ..
        part("device_id", "wrk-" .. thread_name) .. part("time", tostring(os.time())) ..
        part("type", "level completed") .. part("version", "wrk") .. "--" .. boundary .. "--\r\n"
    return wrk.format("POST", "/insert-event.php",
        {["Content-Type"] = "multipart/form-data; boundary=" .. boundary}, body)
end

local failed = 0
function response(status, headers, body)
    if status ~= 200 then
        failed = failed + 1
    end
end
